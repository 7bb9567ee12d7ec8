/*
 * Checks that KillProcess ends processes by executable name in any case, using sleeping copies of
 * the test program under various names.
 */
#include "platform/Process.h"

#include "SleepingCopy.h"

#include <signal.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(KillProcessTest, EndsExactlyTheProcessesOfThatName)
{
    TempFolder folder;
    ChildProcess lower = StartSleepingCopy(folder, "update.exe");
    ChildProcess upper = StartSleepingCopy(folder, "upper/UPDATE.EXE");
    ChildProcess replacement = StartSleepingCopy(folder, "Update_New.exe");
    ChildProcess longer = StartSleepingCopy(folder, "xupdate.exe");

    // A name with folders is no executable name: nothing goes by it.
    KillProcess("upper/UPDATE.EXE");
    EXPECT_TRUE(upper.Running());
    KillProcess("update.exe");

    EXPECT_EQ(lower.Wait(5s).signal, SIGKILL);
    EXPECT_EQ(upper.Wait(5s).signal, SIGKILL);
    // Similar names must not match: a search for the ending alone would also end xupdate.exe.
    EXPECT_TRUE(replacement.Running());
    EXPECT_TRUE(longer.Running());
}

TEST(KillProcessTest, EndsTheCallerLastOfAll)
{
    TempFolder folder;
    ChildProcess other = StartSleepingCopy(folder, "update.exe");
    std::filesystem::path killer = folder / "killer" / "Update.exe";
    std::filesystem::create_directory(killer.parent_path());
    std::filesystem::copy_file(TEST_PROGRAM, killer);
    // The caller bears the name it is asked to end. Were it to end itself first, the other process
    // would survive and the last check would fail.
    ChildProcess self({killer.string(), "kill", "UPDATE.exe"});
    EXPECT_EQ(self.Wait(10s).signal, SIGKILL);
    EXPECT_EQ(other.Wait(5s).signal, SIGKILL);
}

} // namespace
