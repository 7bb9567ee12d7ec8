/*
 * Runs a table of command lines through RegistrationPath and compares the library path it finds
 * with the expected one. Accepted is RegSvr32.exe without a folder, then /s, then one absolute
 * path in double quotes; letter case and blanks around the parts do not matter. Anything else,
 * including further text after the path, gives nullopt.
 */
#include "boot/BootActions.h"

#include <gtest/gtest.h>

namespace {

struct Command {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    const char* text;
    // Empty when the command is refused; an empty quoted path is refused too and does not come
    // back as "".
    std::optional<std::string> library;
};

class RegistrationPathTest : public testing::TestWithParam<Command> {};

TEST_P(RegistrationPathTest, AcceptsOnlyTheFormTheUpdaterWrites)
{
    EXPECT_EQ(RegistrationPath(GetParam().text), GetParam().library) << GetParam().text;
}

// Back quotes do not decide by themselves: "/opt/`id`$(id).dll" is returned unchanged as text,
// while "`touch /tmp/x`" is refused because it does not begin with a slash.
INSTANTIATE_TEST_SUITE_P(
    Commands, RegistrationPathTest,
    testing::Values(Command{"TheUpdatersForm", "RegSvr32.exe /s \"/usr/local/lib/ventaro/grid.ocx\"",
                            "/usr/local/lib/ventaro/grid.ocx"},
                    Command{"AnyCaseAndBlanks", "  regsvr32.EXE  /S  \"/opt/a b/c.dll\" ", "/opt/a b/c.dll"},
                    Command{"ShellCharactersInThePathStayText", "RegSvr32.exe /s \"/opt/`id`$(id).dll\"", "/opt/`id`$(id).dll"},
                    Command{"ShellCommand", "; rm -rf /", std::nullopt},
                    Command{"BackQuotedCommand", "`touch /tmp/x`", std::nullopt},
                    Command{"ChainedCommand", "RegSvr32.exe /s \"/a.dll\"; rm -rf /", std::nullopt},
                    Command{"TwoLibraries", "RegSvr32.exe /s \"/a.dll\" \"/b.dll\"", std::nullopt},
                    Command{"BackQuotedPath", "RegSvr32.exe /s \"`touch /tmp/x`\"", std::nullopt},
                    Command{"RelativePath", "RegSvr32.exe /s \"relative.dll\"", std::nullopt},
                    Command{"PathWithoutQuotes", "RegSvr32.exe /s /a.dll", std::nullopt},
                    Command{"Unregistration", "RegSvr32.exe /u \"/a.dll\"", std::nullopt},
                    Command{"WithoutSilentSwitch", "RegSvr32.exe \"/a.dll\"", std::nullopt},
                    Command{"EmptyPath", "RegSvr32.exe /s \"\"", std::nullopt},
                    Command{"UnclosedQuote", "RegSvr32.exe /s \"", std::nullopt},
                    Command{"ProgramInAFolder", "/usr/bin/RegSvr32.exe /s \"/a.dll\"", std::nullopt},
                    Command{"OtherProgram", "cmd.exe /c del \"/a.dll\"", std::nullopt},
                    Command{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<Command>& info) { return info.param.name; });

} // namespace
