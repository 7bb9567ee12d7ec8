#include "platform/BootRegistration.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct Path {
    const char* name;
    const char* path;
    bool component;
};

class ComponentPathTest : public testing::TestWithParam<Path> {};

TEST_P(ComponentPathTest, IsAPathHoldingDllOrOcxInAnyCase)
{
    EXPECT_EQ(IsComponentPath(GetParam().path), GetParam().component) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ComponentPathTest,
    testing::Values(Path{"Dll", "tools.dll", true}, Path{"OcxInCapitals", "GRID.OCX", true},
                    Path{"MixedCaseWithAnEnding", "Report.Dll_temp", true},
                    Path{"InAFolderName", "plugins.ocx/readme.txt", true},
                    // The runtimes the system folder refuses are components all the same.
                    Path{"Runtime", "msvcr80.dll", true}, Path{"OtherFile", "notes.txt", false},
                    Path{"NearName", "tools.dl", false}, Path{"Empty", "", false}),
    [](const testing::TestParamInfo<Path>& info) { return info.param.name; });

TEST(RegistrationCommandTest, IsReadBackAsTheLibraryItRegisters)
{
    TempFolder folder;
    const std::string library = (folder / "a b" / "grid.ocx").string();
    EXPECT_EQ(RegistrationCommand(library), "RegSvr32.exe /s \"" + library + "\"");
    EXPECT_EQ(RegistrationPath(RegistrationCommand(library)), library);
    EXPECT_EQ(RegistrationPath(RegistrationCommand("grid.ocx")), std::nullopt);
    EXPECT_EQ(RegistrationPath(RegistrationCommand(library + "\" \"" + library)), std::nullopt);
}

} // namespace
