#include "platform/Components.h"

#include "platform/SpecialFolder.h"

#include "ComponentsFixture.h"

#include <windows.h>

#include <objbase.h>

namespace {

using Outcome = ComponentRegistration::Outcome;

TEST_F(ComponentsTest, ABareNameIsNeverLookedForWhereTheSystemLooksForLibraries)
{
    // The program's folder is the first place the system looks for a library by its bare
    // name; only a file of that name in the current folder may be registered.
    const std::string name = "ventaro-search-" + std::to_string(GetCurrentProcessId()) + ".dll";
    const fs::path beside = ProgramFolder() / name;
    fs::copy_file(REGISTERING_COMPONENT, beside, fs::copy_options::overwrite_existing);
    fs::path here = fs::current_path();
    fs::current_path(folder.Path());
    EXPECT_EQ(RegisterComponent(name).outcome, Outcome::NotAComponent);
    Place(name, REGISTERING_COMPONENT);
    EXPECT_EQ(RegisterComponent(name).outcome, Outcome::Registered);
    fs::current_path(here);
    fs::remove(beside);
    EXPECT_EQ(Registrations(), 1);
}

TEST_F(ComponentsTest, OleIsInitialisedForTheRegistrationAsRegSvr32InitialisesIt)
{
    // The test's thread has no apartment of its own, as a program that never asked for one.
    EXPECT_EQ(RegisterComponent(Place("grid.ocx", OLE_COMPONENT)).outcome, Outcome::Registered);
    // And the registration leaves none behind.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}

} // namespace
