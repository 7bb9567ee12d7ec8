#include "platform/Shutdown.h"

#include "platform/FileOps.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Command = std::vector<std::string>;

TEST(ShutdownTest, EachModeOfTheTableHasItsCommandAndOthersNone)
{
    ScopedVariable unset("VENTARO_REBOOT_COMMAND", "");
    EXPECT_EQ(ShutdownCommand(0), (Command{"loginctl", "terminate-user", std::to_string(getuid())}));
    EXPECT_EQ(ShutdownCommand(1), (Command{"systemctl", "halt"}));
    EXPECT_EQ(ShutdownCommand(2), (Command{"systemctl", "reboot"}));
    EXPECT_EQ(ShutdownCommand(8), (Command{"systemctl", "poweroff"}));
    for (int other : {-1, 3, 4, 7, 12})
        EXPECT_TRUE(ShutdownCommand(other).empty()) << other;
}

TEST(ShutdownTest, ARestartRunsTheConfiguredCommandWithoutAShell)
{
    TempFolder folder;
    std::filesystem::path mark = folder / "restarted";
    // A shell would run the second command; as words of one argument vector they are only
    // arguments, which the test program refuses.
    const std::string markCommand = std::string(TEST_PROGRAM) + " mark " + mark.string() + " 0";
    ScopedVariable refused("VENTARO_REBOOT_COMMAND", markCommand + " ; touch " + (folder / "shell").string());
    ExitWindowsMode(2);
    EXPECT_FALSE(FileExists(mark));
    EXPECT_FALSE(FileExists(folder / "shell"));

    ScopedVariable command("VENTARO_REBOOT_COMMAND", markCommand);
    ExitWindowsMode(2);
    EXPECT_TRUE(FileExists(mark));
}

TEST(ShutdownTest, AModeOutsideTheTableDoesNothing)
{
    TempFolder folder;
    ScopedVariable command("VENTARO_REBOOT_COMMAND", std::string(TEST_PROGRAM) + " mark " + (folder / "x").string() + " 0");
    ExitWindowsMode(3);
    EXPECT_FALSE(FileExists(folder / "x"));
}

} // namespace
