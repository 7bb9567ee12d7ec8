#include "platform/Process.h"

#include "platform/EventPump.h"
#include "support/FakeClock.h"

#include "SleepingCopy.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

TEST(ProcessTest, IsProcessRunningFindsTheTrimmedNameInAnyCase)
{
    TempFolder folder;
    ChildProcess program = StartSleepingCopy(folder, "Ventaro-Trimmed.exe");
    EXPECT_TRUE(IsProcessRunning(" ventaro-trimmed.exe "));
    EXPECT_TRUE(IsProcessRunning("VENTARO-TRIMMED.EXE"));
    EXPECT_FALSE(IsProcessRunning("entaro-trimmed.exe"));
    EXPECT_FALSE(IsProcessRunning((folder.Path().filename() / "Ventaro-Trimmed.exe").string()));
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
    EXPECT_TRUE(std::filesystem::exists(folder / "done"));
    EXPECT_GE(pumped, 3);
}

TEST(ProcessTest, ShellAndWaitWaitsThroughTheClockUntilTheChildEnded)
{
    TempFolder folder;
    FakeClock clock;
    const std::uint64_t start = clock.Milliseconds();
    EXPECT_TRUE(ShellAndWait({TEST_PROGRAM, "mark", (folder / "done").string(), "100"}, WindowStyle::Hidden));
    EXPECT_TRUE(std::filesystem::exists(folder / "done"));
    // At least one wait of 50 ms between the looks at the child.
    EXPECT_GT(clock.Milliseconds() - start, 50u);
}

TEST(ProcessTest, ShellAndWaitOfAMissingProgramReturnsAtOnce)
{
    EXPECT_FALSE(ShellAndWait({(std::filesystem::temp_directory_path() / "no-such-program").string(), "x"},
                              WindowStyle::Normal));
    EXPECT_FALSE(ShellAndWait({}, WindowStyle::Normal));
}

TEST(ProcessTest, RunToEndGivesTheExitCode)
{
    EXPECT_EQ(RunToEnd({TEST_PROGRAM, "sleep", "0"}), 0);
    EXPECT_EQ(RunToEnd({TEST_PROGRAM, "unknown-mode"}), 2);
}

TEST(ProcessTest, RunToEndOfAMissingProgramGivesNothing)
{
    EXPECT_EQ(RunToEnd({(std::filesystem::temp_directory_path() / "no-such-program").string()}), std::nullopt);
    EXPECT_EQ(RunToEnd({}), std::nullopt);
}

TEST(ProcessTest, StartProgramReportsAProgramThatCannotBeStarted)
{
    EXPECT_FALSE(StartProgram({(std::filesystem::temp_directory_path() / "no-such-program").string()}, WindowStyle::Hidden));
    EXPECT_FALSE(StartProgram({}, WindowStyle::Hidden));
}

TEST(ProcessTest, TheSystemFamilyIsTwo)
{
    EXPECT_EQ(GetPlatformId(), 2);
}

} // namespace
