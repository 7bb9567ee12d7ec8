#include "platform/Components.h"

#include "ComponentsFixture.h"

#include <chrono>

namespace {

using Outcome = ComponentRegistration::Outcome;

struct Apart {
    const char* name;
    const char* library;
    Outcome outcome;
    int registrations;
};

class ApartTest : public ComponentsTest, public testing::WithParamInterface<Apart> {};

// The limit is far above what a registration takes, so only one that never returns meets it.
TEST_P(ApartTest, ARegistrationInAProcessOfItsOwnEndsWithinItsLimit)
{
    ComponentRegistration registration
        = RegisterComponentApart(Place("part.dll", GetParam().library), std::chrono::milliseconds(1500));
    EXPECT_EQ(registration.outcome, GetParam().outcome) << RegistrationFailure(registration);
    EXPECT_EQ(Registrations(), GetParam().registrations);
}

INSTANTIATE_TEST_SUITE_P(
    Components, ApartTest,
    testing::Values(Apart{"Registering", REGISTERING_COMPONENT, Outcome::Registered, 1},
                    Apart{"Failing", FAILING_COMPONENT, Outcome::Failed, 0},
                    Apart{"WithoutEntryPoint", PLAIN_LIBRARY, Outcome::NotAComponent, 0},
                    Apart{"NoLibrary", NotALibrary, Outcome::NotAComponent, 0},
                    Apart{"NeverReturning", HANGING_COMPONENT, Outcome::TimedOut, 0},
                    Apart{"Crashing", CRASHING_COMPONENT, Outcome::Ended, 0}),
    [](const testing::TestParamInfo<Apart>& info) { return info.param.name; });

TEST_F(ComponentsTest, ARelativePathIsNeverLookedUpInTheLibraryPaths)
{
    // "libc.so.6" can be loaded from the library paths, but no such file is here.
    fs::path here = fs::current_path();
    fs::current_path(folder.Path());
    EXPECT_EQ(RegisterComponent("libc.so.6").outcome, Outcome::NotAComponent);
    Place("local.dll", REGISTERING_COMPONENT);
    EXPECT_EQ(RegisterComponent("local.dll").outcome, Outcome::Registered);
    fs::current_path(here);
}

} // namespace
