#include "platform/Process.h"

#include "support/RunningCopies.h"

#include <gtest/gtest.h>

namespace {

TEST(KillProcessTest, EndsExactlyTheProcessesOfThatName)
{
    RunningCopies copies;
    pid_t lower = copies.Start("update.exe");
    std::filesystem::create_directory(copies.Folder() / "upper");
    pid_t upper = copies.Start("upper/UPDATE.EXE");
    pid_t replacement = copies.Start("Update_New.exe");
    pid_t longer = copies.Start("xupdate.exe");

    KillProcess("update.exe");

    EXPECT_TRUE(copies.Ended(lower));
    EXPECT_TRUE(copies.Ended(upper));
    EXPECT_TRUE(copies.StillRunning(replacement));
    EXPECT_TRUE(copies.StillRunning(longer));
}

TEST(KillProcessTest, EndsTheCallerLastOfAll)
{
    RunningCopies copies;
    pid_t other = copies.Start("update.exe");
    std::filesystem::create_directory(copies.Folder() / "killer");
    std::filesystem::path killer = copies.Folder() / "killer" / "Update.exe";
    std::filesystem::copy_file(TEST_PROGRAM, killer);
    pid_t self = copies.Spawn({killer.string(), "kill", "UPDATE.exe"});
    int status = copies.StatusAtEnd(self);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_TRUE(copies.Ended(other));
}

} // namespace
