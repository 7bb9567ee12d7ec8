#include "platform/Components.h"

#include "ComponentsFixture.h"

namespace {

TEST_F(ComponentsTest, RegisterComponentCallsTheEntryPointWhenThereIsOne)
{
    EXPECT_EQ(RegisterComponent(Place("grid.dll", Content::Registering)), 1);
    EXPECT_EQ(Registrations(), 1);
    EXPECT_EQ(RegisterComponent(Place("report.dll", Content::Plain)), 0);
    EXPECT_EQ(RegisterComponent(Place("readme.dll", Content::Text)), 0);
    EXPECT_EQ(RegisterComponent(folder / "missing.dll"), 0);
    EXPECT_EQ(Registrations(), 1);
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
