#include "platform/Process.h"

#include "platform/EventPump.h"
#include "platform/FileOps.h"
#include "platform/SpecialFolder.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Copies of the test program under chosen names, started and, at the end, ended and reaped.
class RunningCopies {
public:
    ~RunningCopies()
    {
        for (pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t Start(const std::string& name)
    {
        std::filesystem::path copy = folder_ / name;
        std::filesystem::copy_file(TEST_PROGRAM, copy, std::filesystem::copy_options::overwrite_existing);
        return Spawn({copy.string(), "sleep", "30000"});
    }

    pid_t Spawn(std::vector<std::string> arguments)
    {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        pids_.push_back(pid);
        return pid;
    }

    // True once the process has ended, within a few seconds.
    bool Ended(pid_t pid)
    {
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                std::erase(pids_, pid);
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    bool StillRunning(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

    // The status the process ended with, waiting as long as it takes.
    int StatusAtEnd(pid_t pid)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        std::erase(pids_, pid);
        return status;
    }

    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    TempFolder folder_;
    std::vector<pid_t> pids_;
};

TEST(ProcessTest, IsProcessRunningFindsTheTrimmedNameInAnyCase)
{
    RunningCopies copies;
    copies.Start("Ventaro.exe");
    EXPECT_TRUE(IsProcessRunning(" ventaro.exe "));
    EXPECT_TRUE(IsProcessRunning("VENTARO.EXE"));
    EXPECT_FALSE(IsProcessRunning("entaro.exe"));
    EXPECT_FALSE(IsProcessRunning(copies.Folder().filename().string() + "/Ventaro.exe"));
    // Blanks go from around the whole path, not from its last element.
    copies.Start(" Ventaro-Blank.exe");
    EXPECT_FALSE(IsProcessRunning("ventaro-blank.exe"));
}

TEST(ProcessTest, IsProcessRunningFindsAScriptByItsOwnName)
{
    RunningCopies copies;
    std::filesystem::path script = copies.Folder() / "Ventaro-Script.exe";
    std::ofstream(script) << "#!/usr/bin/python3\nimport time\ntime.sleep(30)\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    copies.Spawn({script.string()});
    for (int i = 0; i < 200 && !IsProcessRunning("ventaro-script.exe"); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(IsProcessRunning("ventaro-script.exe"));
}

TEST(ProcessTest, IsProcessRunningPumpsEvents)
{
    int pumped = 0;
    SetEventPump([&] { ++pumped; });
    IsProcessRunning("no-such-program-here.exe");
    SetEventPump({});
    EXPECT_GT(pumped, 0);
}

TEST(ProcessTest, KillProcessEndsExactlyTheProcessesOfThatName)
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

TEST(ProcessTest, KillProcessEndsTheCallerLastOfAll)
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

TEST(ProcessTest, ShellAndWaitReturnsAfterTheChildEndedAndPumpsMeanwhile)
{
    TempFolder folder;
    int pumped = 0;
    SetEventPump([&] { ++pumped; });
    EXPECT_TRUE(ShellAndWait({TEST_PROGRAM, "mark", (folder / "done").string(), "300"}, WindowStyle::Hidden));
    SetEventPump({});
    EXPECT_TRUE(FileExists(folder / "done"));
    EXPECT_GE(pumped, 3);
}

TEST(ProcessTest, ShellAndWaitOfAMissingProgramReturnsAtOnce)
{
    EXPECT_FALSE(ShellAndWait({"/no/such/program", "x"}, WindowStyle::Normal));
    EXPECT_FALSE(ShellAndWait({}, WindowStyle::Normal));
}

TEST(ProcessTest, StartProgramDetachesIntoTheProgramFolder)
{
    TempFolder folder;
    std::filesystem::path mark = folder / "started";
    ASSERT_TRUE(StartProgram({TEST_PROGRAM, "mark", mark.string(), "0"}, WindowStyle::Normal));
    for (int i = 0; i < 500 && !FileExists(mark); ++i)
        std::this_thread::sleep_for(10ms);
    std::ifstream in(mark);
    pid_t session = 0;
    std::string workingFolder;
    in >> session >> workingFolder;
    EXPECT_NE(session, getsid(0));
    EXPECT_NE(session, 0);
    EXPECT_EQ(workingFolder, ProgramFolder().string());
}

TEST(ProcessTest, StartProgramReportsAProgramThatCannotBeStarted)
{
    EXPECT_FALSE(StartProgram({"/no/such/program"}, WindowStyle::Hidden));
    EXPECT_FALSE(StartProgram({}, WindowStyle::Hidden));
}

TEST(ProcessTest, TheSystemFamilyIsTwo)
{
    EXPECT_EQ(GetPlatformId(), 2);
}

TEST(SpecialFolderTest, TheSystemFolderIsConfigurableAndOtherIdsAreEmpty)
{
    {
        ScopedVariable folder("VENTARO_SYSTEM_DIR", "/srv/system");
        EXPECT_EQ(GetSpecialFolderPath(SystemFolderId), "/srv/system");
        EXPECT_EQ(GetSpecialFolderPath(36), "");
    }
    ScopedVariable unset("VENTARO_SYSTEM_DIR", "");
    EXPECT_EQ(GetSpecialFolderPath(37), "/usr/local/lib/ventaro");
    EXPECT_EQ(ProgramFolder(), std::filesystem::path(TEST_PROGRAM).parent_path());
}

} // namespace
