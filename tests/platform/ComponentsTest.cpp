#include "platform/Components.h"

#include "ComponentsFixture.h"

#include <cstdint>

namespace {

using Outcome = ComponentRegistration::Outcome;

TEST_F(ComponentsTest, RegisterComponentCallsTheEntryPointWhenThereIsOne)
{
    EXPECT_EQ(RegisterComponent(Place("grid.dll", REGISTERING_COMPONENT)).outcome, Outcome::Registered);
    EXPECT_EQ(Registrations(), 1);
    EXPECT_EQ(RegisterComponent(Place("report.dll", PLAIN_LIBRARY)).outcome, Outcome::NotAComponent);
    EXPECT_EQ(RegisterComponent(Place("readme.dll", NotALibrary)).outcome, Outcome::NotAComponent);
    EXPECT_EQ(RegisterComponent(folder / "missing.dll").outcome, Outcome::NotAComponent);
    EXPECT_EQ(Registrations(), 1);
}

TEST_F(ComponentsTest, AFailureReturnedIsAFailedRegistrationOfAComponent)
{
    ComponentRegistration failed = RegisterComponent(Place("bad.dll", FAILING_COMPONENT));
    EXPECT_EQ(failed.outcome, Outcome::Failed);
    EXPECT_EQ(failed.status, static_cast<std::int32_t>(0x80004005u));
    EXPECT_TRUE(failed.EntryPointCalled());
    EXPECT_EQ(RegistrationFailure(failed), "DllRegisterServer returned 0x80004005");
    EXPECT_EQ(RegistrationFailure(RegisterComponent(Place("grid.dll", REGISTERING_COMPONENT))), "");
    // It still goes to the system folder, where its registration is tried again.
    EXPECT_TRUE(IsSystemComponent(Place("bad.dll_temp", FAILING_COMPONENT)));
}

struct Classification {
    const char* name;
    const char* path;
    const char* library;
    bool systemComponent;
    int registrations;
};

class ClassificationTest : public ComponentsTest, public testing::WithParamInterface<Classification> {};

TEST_P(ClassificationTest, FollowsTheNameRulesOnTheWholePath)
{
    EXPECT_EQ(IsSystemComponent(Place(GetParam().path, GetParam().library)), GetParam().systemComponent);
    EXPECT_EQ(Registrations(), GetParam().registrations);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ClassificationTest,
    testing::Values(Classification{"Ocx", "grid.ocx_temp", NotALibrary, true, 0},
                    Classification{"OcxWithAnotherEnding", "Controls.ocx.bak", NotALibrary, true, 0},
                    Classification{"OcxInCapitals", "GRID.OCX_temp", NotALibrary, true, 0},
                    Classification{"DllThatRegisters", "tools.dll_temp", REGISTERING_COMPONENT, true, 1},
                    Classification{"DllInCapitalsThatRegisters", "Tools.DLL_temp", REGISTERING_COMPONENT, true, 1},
                    Classification{"DllWithoutEntryPoint", "report.dll_temp", PLAIN_LIBRARY, false, 0},
                    Classification{"DllThatIsNoLibrary", "readme.dll_temp", NotALibrary, false, 0},
                    Classification{"RuntimeMsvcr80", "msvcr80.dll_temp", REGISTERING_COMPONENT, false, 0},
                    Classification{"RuntimeMsvcp80InCapitals", "MSVCP80.DLL_temp", REGISTERING_COMPONENT, false, 0},
                    Classification{"RuntimeMsvcm80", "msvcm80.dll_temp", REGISTERING_COMPONENT, false, 0},
                    Classification{"RuntimeNameJoinedByItsRemoval", "msvcmsvcr80.dllr80.dll_temp",
                                   REGISTERING_COMPONENT, true, 1},
                    Classification{"DllAsAFolder", "plugins.dll/readme.txt_temp", REGISTERING_COMPONENT, true, 1},
                    Classification{"OcxAsAFolder", "parts.ocx/readme.txt_temp", NotALibrary, true, 0},
                    Classification{"OtherFile", "notes.txt_temp", REGISTERING_COMPONENT, false, 0}),
    [](const testing::TestParamInfo<Classification>& info) { return info.param.name; });

} // namespace
