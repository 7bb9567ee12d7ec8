#include "platform/Process.h"

#include "SleepingCopy.h"

#include <csignal>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// How a process KillProcess ended looks to its parent.
testing::AssertionResult EndedByKillProcess(const ChildEnd& end)
{
#ifdef _WIN32
    // TerminateProcess with exit code 0.
    if (end.exitCode == 0)
#else
    if (end.signal == SIGKILL)
#endif
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "exit code " << end.exitCode.value_or(-1) << ", signal " << end.signal;
}

// The test program under that name in the folder's "killer" folder.
std::filesystem::path Killer(const TempFolder& folder, const std::string& name)
{
    std::filesystem::path killer = folder / "killer" / name;
    std::filesystem::create_directory(killer.parent_path());
    std::filesystem::copy_file(TEST_PROGRAM, killer);
    return killer;
}

// The names are these tests' own, as the tests of other programs run at the same time.
TEST(KillProcessTest, EndsExactlyTheProcessesOfThatName)
{
    TempFolder folder;
    const std::filesystem::path upperName = std::filesystem::path("upper") / "KILLTEST-UPDATE.EXE";
    ChildProcess lower = StartSleepingCopy(folder, "killtest-update.exe");
    ChildProcess upper = StartSleepingCopy(folder, upperName);
    ChildProcess replacement = StartSleepingCopy(folder, "killtest-update_New.exe");
    ChildProcess longer = StartSleepingCopy(folder, "xkilltest-update.exe");

    // A name with folders is no executable name: nothing goes by it.
    KillProcess(upperName.string());
    EXPECT_TRUE(upper.Running());
    KillProcess("KillTest-Update.exe");

    EXPECT_TRUE(EndedByKillProcess(lower.Wait(10s)));
    EXPECT_TRUE(EndedByKillProcess(upper.Wait(10s)));
    EXPECT_TRUE(replacement.Running());
    EXPECT_TRUE(longer.Running());
}

TEST(KillProcessTest, EndsTheCallerLastOfAll)
{
    TempFolder folder;
    ChildProcess other = StartSleepingCopy(folder, "killtest-self.exe");
    const std::filesystem::path killer = Killer(folder, "KillTest-Self.exe");
    // The program says 3 when it outlives its own call.
    ChildProcess self({killer.string(), "kill", "KILLTEST-SELF.exe"});
    EXPECT_TRUE(EndedByKillProcess(self.Wait(20s)));
    EXPECT_TRUE(EndedByKillProcess(other.Wait(10s)));
}

TEST(KillProcessTest, KillOtherProcessesSparesTheCallerAndSaysItGoesByTheName)
{
    TempFolder folder;
    ChildProcess other = StartSleepingCopy(folder, "killtest-others.exe");
    const std::filesystem::path killer = Killer(folder, "KillTest-Others.exe");
    EXPECT_EQ(ChildProcess({killer.string(), "kill-others", "KILLTEST-OTHERS.exe"}).Wait(20s).exitCode, 4);
    EXPECT_TRUE(EndedByKillProcess(other.Wait(10s)));
    EXPECT_EQ(ChildProcess({killer.string(), "kill-others", "killtest-nobody.exe"}).Wait(20s).exitCode, 5);
}

} // namespace
