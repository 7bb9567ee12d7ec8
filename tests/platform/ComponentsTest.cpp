#include "platform/Components.h"

#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using Outcome = ComponentRegistration::Outcome;

enum class Content { Registering, Plain, Text, Failing, Hanging, Crashing };

const char* LibraryOf(Content content)
{
    switch (content) {
    case Content::Registering:
        return REGISTERING_COMPONENT;
    case Content::Failing:
        return FAILING_COMPONENT;
    case Content::Hanging:
        return HANGING_COMPONENT;
    case Content::Crashing:
        return CRASHING_COMPONENT;
    default:
        return PLAIN_LIBRARY;
    }
}

class ComponentsTest : public testing::Test {
protected:
    // Puts a file of that content at the path below the test folder.
    fs::path Place(const fs::path& name, Content content)
    {
        fs::path file = folder / name;
        fs::create_directories(file.parent_path());
        if (content == Content::Text)
            folder.Write(name, "not a library");
        else
            fs::copy_file(LibraryOf(content), file);
        return file;
    }

    int Registrations() const
    {
        std::string marks = folder.Read("marks");
        return static_cast<int>(std::count(marks.begin(), marks.end(), '\n'));
    }

    TempFolder folder;
    ScopedVariable mark{"VENTARO_TEST_MARK", (folder / "marks").string()};
};

TEST_F(ComponentsTest, RegisterComponentCallsTheEntryPointWhenThereIsOne)
{
    EXPECT_EQ(RegisterComponent(Place("grid.dll", Content::Registering)).outcome, Outcome::Registered);
    EXPECT_EQ(Registrations(), 1);
    EXPECT_EQ(RegisterComponent(Place("report.dll", Content::Plain)).outcome, Outcome::NotAComponent);
    EXPECT_EQ(RegisterComponent(Place("readme.dll", Content::Text)).outcome, Outcome::NotAComponent);
    EXPECT_EQ(RegisterComponent(folder / "missing.dll").outcome, Outcome::NotAComponent);
    EXPECT_EQ(Registrations(), 1);
}

TEST_F(ComponentsTest, AFailureReturnedIsAFailedRegistrationOfAComponent)
{
    ComponentRegistration failed = RegisterComponent(Place("bad.dll", Content::Failing));
    EXPECT_EQ(failed.outcome, Outcome::Failed);
    EXPECT_EQ(failed.status, static_cast<std::int32_t>(0x80004005u));
    EXPECT_TRUE(failed.EntryPointCalled());
    EXPECT_EQ(RegistrationFailure(failed), "DllRegisterServer returned 0x80004005");
    EXPECT_EQ(RegistrationFailure(RegisterComponent(Place("grid.dll", Content::Registering))), "");
    // It still goes to the system folder, where its registration is tried again.
    EXPECT_TRUE(IsSystemComponent(Place("bad.dll_temp", Content::Failing)));
}

struct Apart {
    const char* name;
    Content content;
    Outcome outcome;
    int registrations;
};

class ApartTest : public ComponentsTest, public testing::WithParamInterface<Apart> {};

// The limit is far above what a registration takes, so only one that never returns meets it.
TEST_P(ApartTest, ARegistrationInAProcessOfItsOwnEndsWithinItsLimit)
{
    ComponentRegistration registration
        = RegisterComponentApart(Place("part.dll", GetParam().content), std::chrono::milliseconds(1500));
    EXPECT_EQ(registration.outcome, GetParam().outcome) << RegistrationFailure(registration);
    EXPECT_EQ(Registrations(), GetParam().registrations);
}

INSTANTIATE_TEST_SUITE_P(
    Components, ApartTest,
    testing::Values(Apart{"Registering", Content::Registering, Outcome::Registered, 1},
                    Apart{"Failing", Content::Failing, Outcome::Failed, 0},
                    Apart{"WithoutEntryPoint", Content::Plain, Outcome::NotAComponent, 0},
                    Apart{"NoLibrary", Content::Text, Outcome::NotAComponent, 0},
                    Apart{"NeverReturning", Content::Hanging, Outcome::TimedOut, 0},
                    Apart{"Crashing", Content::Crashing, Outcome::Ended, 0}),
    [](const testing::TestParamInfo<Apart>& info) { return info.param.name; });

TEST_F(ComponentsTest, ARelativePathIsNeverLookedUpInTheLibraryPaths)
{
    // "libc.so.6" can be loaded from the library paths, but no such file is here.
    fs::path here = fs::current_path();
    fs::current_path(folder.Path());
    EXPECT_EQ(RegisterComponent("libc.so.6").outcome, Outcome::NotAComponent);
    Place("local.dll", Content::Registering);
    EXPECT_EQ(RegisterComponent("local.dll").outcome, Outcome::Registered);
    fs::current_path(here);
}

struct Classification {
    const char* name;
    const char* path;
    Content content;
    bool systemComponent;
    int registrations;
};

class ClassificationTest : public ComponentsTest, public testing::WithParamInterface<Classification> {};

TEST_P(ClassificationTest, FollowsTheNameRulesOnTheWholePath)
{
    EXPECT_EQ(IsSystemComponent(Place(GetParam().path, GetParam().content)), GetParam().systemComponent);
    EXPECT_EQ(Registrations(), GetParam().registrations);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ClassificationTest,
    testing::Values(Classification{"Ocx", "grid.ocx_temp", Content::Text, true, 0},
                    Classification{"OcxWithAnotherEnding", "Controls.ocx.bak", Content::Text, true, 0},
                    Classification{"OcxInCapitals", "GRID.OCX_temp", Content::Text, true, 0},
                    Classification{"DllThatRegisters", "tools.dll_temp", Content::Registering, true, 1},
                    Classification{"DllInCapitalsThatRegisters", "Tools.DLL_temp", Content::Registering, true, 1},
                    Classification{"DllWithoutEntryPoint", "report.dll_temp", Content::Plain, false, 0},
                    Classification{"DllThatIsNoLibrary", "readme.dll_temp", Content::Text, false, 0},
                    Classification{"RuntimeMsvcr80", "msvcr80.dll_temp", Content::Registering, false, 0},
                    Classification{"RuntimeMsvcp80InCapitals", "MSVCP80.DLL_temp", Content::Registering, false, 0},
                    Classification{"RuntimeMsvcm80", "msvcm80.dll_temp", Content::Registering, false, 0},
                    Classification{"RuntimeNameJoinedByItsRemoval", "msvcmsvcr80.dllr80.dll_temp", Content::Registering,
                                   true, 1},
                    Classification{"DllAsAFolder", "plugins.dll/readme.txt_temp", Content::Registering, true, 1},
                    Classification{"OcxAsAFolder", "parts.ocx/readme.txt_temp", Content::Text, true, 0},
                    Classification{"OtherFile", "notes.txt_temp", Content::Registering, false, 0}),
    [](const testing::TestParamInfo<Classification>& info) { return info.param.name; });

} // namespace
