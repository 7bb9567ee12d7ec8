#include "platform/Process.h"

#include "platform/EventPump.h"
#include "platform/FileOps.h"
#include "platform/SpecialFolder.h"
#include "support/ScopedVariable.h"
#include "support/RunningCopies.h"
#include "support/TempFolder.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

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
