/*
 * Checks finding, starting and awaiting programs with real child processes, mostly the test
 * program itself run in one of its modes. Files written by the children show that they ran and,
 * for a detached start, in which session and folder. Two tests of the platform number and the
 * special folders follow.
 */
#include "platform/Process.h"

#include "platform/EventPump.h"
#include "platform/FileOps.h"
#include "platform/SpecialFolder.h"
#include "support/Eventually.h"
#include "support/FakeClock.h"
#include "support/ScopedVariable.h"

#include "SleepingCopy.h"

#include <unistd.h>

#include <fstream>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

TEST(ProcessTest, IsProcessRunningFindsTheTrimmedNameInAnyCase)
{
    TempFolder folder;
    ChildProcess program = StartSleepingCopy(folder, "Ventaro.exe");
    EXPECT_TRUE(IsProcessRunning(" ventaro.exe "));
    EXPECT_TRUE(IsProcessRunning("VENTARO.EXE"));
    // The tail of a running name is not enough, and neither is a name with its folder in front, as
    // the next line shows.
    EXPECT_FALSE(IsProcessRunning("entaro.exe"));
    EXPECT_FALSE(IsProcessRunning(folder.Path().filename().string() + "/Ventaro.exe"));
    // Blanks go from around the whole path, not from its last element.
    ChildProcess blank = StartSleepingCopy(folder, " Ventaro-Blank.exe");
    EXPECT_FALSE(IsProcessRunning("ventaro-blank.exe"));
}

TEST(ProcessTest, RunningProgramNamesAreInLowerCase)
{
    TempFolder folder;
    ChildProcess copy = StartSleepingCopy(folder, "Ventaro-Names-Test.exe");
    EXPECT_TRUE(RunningProgramNames().contains("ventaro-names-test.exe"));
}

TEST(ProcessTest, IsProcessRunningFindsAScriptByItsOwnName)
{
    TempFolder folder;
    // The test program is the script's interpreter, as a system's own would be.
    std::filesystem::path script = folder.Write("Ventaro-Script.exe", "#!" TEST_PROGRAM "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ChildProcess running({script.string()});
    ASSERT_TRUE(running.Started());
    // What the system executes here is the interpreter, so a search by executable alone would miss
    // the script.
    EXPECT_TRUE(IsProcessRunning("ventaro-script.exe"));
}

TEST(ProcessTest, IsProcessRunningPumpsEvents)
{
    int pumped = 0;
    SetEventPump([&] { ++pumped; });
    IsProcessRunning("no-such-program-here.exe");
    // The pump refers to a local variable of this test, so it has to be removed before the test
    // returns; a later call would use a dead reference.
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
    // Pumping once before and once after the wait would give only two, so three shows pumping
    // during it.
    EXPECT_GE(pumped, 3);
}

TEST(ProcessTest, ShellAndWaitWaitsThroughTheClockUntilTheChildEnded)
{
    TempFolder folder;
    FakeClock clock;
    // The waits have to go through the replaceable clock: a direct system sleep would leave the
    // difference measured below at zero.
    const std::uint64_t start = clock.Milliseconds();
    EXPECT_TRUE(ShellAndWait({TEST_PROGRAM, "mark", (folder / "done").string(), "100"}, WindowStyle::Hidden));
    EXPECT_TRUE(FileExists(folder / "done"));
    // At least one wait of 50 ms between the looks at the child.
    EXPECT_GT(clock.Milliseconds() - start, 50u);
}

TEST(ProcessTest, ShellAndWaitOfAMissingProgramReturnsAtOnce)
{
    EXPECT_FALSE(ShellAndWait({"/no/such/program", "x"}, WindowStyle::Normal));
    // An empty command line names no program and fails like a missing one.
    EXPECT_FALSE(ShellAndWait({}, WindowStyle::Normal));
}

TEST(ProcessTest, RunToEndGivesTheExitCode)
{
    EXPECT_EQ(RunToEnd({TEST_PROGRAM, "sleep", "0"}), 0);
    EXPECT_EQ(RunToEnd({TEST_PROGRAM, "unknown-mode"}), 2);
}

TEST(ProcessTest, RunToEndOfAMissingProgramGivesNothing)
{
    // Nothing was run, so there is no exit code; an empty optional keeps this apart from any
    // number a program could return.
    EXPECT_EQ(RunToEnd({"/no/such/program"}), std::nullopt);
    EXPECT_EQ(RunToEnd({}), std::nullopt);
}

TEST(ProcessTest, StartProgramDetachesIntoTheProgramFolder)
{
    TempFolder folder;
    std::filesystem::path mark = folder / "started";
    ASSERT_TRUE(StartProgram({TEST_PROGRAM, "mark", mark.string(), "0"}, WindowStyle::Normal));
    // StartProgram does not wait for the child, so the test has to poll for its mark.
    ASSERT_TRUE(Eventually([&] { return FileExists(mark); }));
    std::ifstream in(mark);
    pid_t session = 0;
    std::string workingFolder;
    in >> session >> workingFolder;
    // A session other than the caller's shows that the program was detached.
    EXPECT_NE(session, getsid(0));
    // Zero would mean that no number was read from the mark, and it would slip through the check
    // above.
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
        // The block ends this override before the next one is made.
        ScopedVariable folder("VENTARO_SYSTEM_DIR", "/srv/system");
        EXPECT_EQ(GetSpecialFolderPath(SystemFolderId), "/srv/system");
        EXPECT_EQ(GetSpecialFolderPath(36), "");
    }
    ScopedVariable unset("VENTARO_SYSTEM_DIR", "");
    EXPECT_EQ(GetSpecialFolderPath(37), "/usr/local/lib/ventaro");
    // The program folder is that of the running executable, whatever the current directory is.
    EXPECT_EQ(ProgramFolder(), std::filesystem::path(TEST_PROGRAM).parent_path());
}

} // namespace
