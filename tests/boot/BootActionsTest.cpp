#include "boot/BootActions.h"

#include <gtest/gtest.h>

namespace {

struct Command {
    const char* text;
    std::optional<std::string> library;
};

class RegistrationPathTest : public testing::TestWithParam<Command> {};

TEST_P(RegistrationPathTest, AcceptsOnlyTheFormTheUpdaterWrites)
{
    EXPECT_EQ(RegistrationPath(GetParam().text), GetParam().library) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RegistrationPathTest,
    testing::Values(Command{"RegSvr32.exe /s \"/usr/local/lib/ventaro/grid.ocx\"", "/usr/local/lib/ventaro/grid.ocx"},
                    Command{"  regsvr32.EXE  /S  \"/opt/a b/c.dll\" ", "/opt/a b/c.dll"},
                    Command{"RegSvr32.exe /s \"/opt/`id`$(id).dll\"", "/opt/`id`$(id).dll"},
                    Command{"; rm -rf /", std::nullopt},
                    Command{"`touch /tmp/x`", std::nullopt},
                    Command{"RegSvr32.exe /s \"/a.dll\"; rm -rf /", std::nullopt},
                    Command{"RegSvr32.exe /s \"/a.dll\" \"/b.dll\"", std::nullopt},
                    Command{"RegSvr32.exe /s \"`touch /tmp/x`\"", std::nullopt},
                    Command{"RegSvr32.exe /s \"relative.dll\"", std::nullopt},
                    Command{"RegSvr32.exe /s /a.dll", std::nullopt},
                    Command{"RegSvr32.exe /u \"/a.dll\"", std::nullopt},
                    Command{"RegSvr32.exe \"/a.dll\"", std::nullopt},
                    Command{"RegSvr32.exe /s \"\"", std::nullopt},
                    Command{"RegSvr32.exe /s \"", std::nullopt},
                    Command{"/usr/bin/RegSvr32.exe /s \"/a.dll\"", std::nullopt},
                    Command{"cmd.exe /c del \"/a.dll\"", std::nullopt},
                    Command{"", std::nullopt}),
    [](const testing::TestParamInfo<Command>& info) { return "Case" + std::to_string(info.index); });

} // namespace
