#include "platform/Process.h"

#include "platform/FileOps.h"
#include "platform/SpecialFolder.h"
#include "support/Eventually.h"
#include "support/ScopedVariable.h"

#include "SleepingCopy.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

TEST(ProcessTest, IsProcessRunningFindsAScriptByItsOwnName)
{
    TempFolder folder;
    // The test program is the script's interpreter, as a system's own would be.
    std::filesystem::path script = folder.Write("Ventaro-Script.exe", "#!" TEST_PROGRAM "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ChildProcess running({script.string()});
    ASSERT_TRUE(running.Started());
    EXPECT_TRUE(IsProcessRunning("ventaro-script.exe"));
}
TEST(ProcessTest, StartProgramDetachesIntoTheProgramFolder)
{
    TempFolder folder;
    std::filesystem::path mark = folder / "started";
    ASSERT_TRUE(StartProgram({TEST_PROGRAM, "mark", mark.string(), "0"}, WindowStyle::Normal));
    ASSERT_TRUE(Eventually([&] { return FileExists(mark); }));
    std::ifstream in(mark);
    pid_t session = 0;
    std::string workingFolder;
    in >> session >> workingFolder;
    EXPECT_NE(session, getsid(0));
    EXPECT_NE(session, 0);
    EXPECT_EQ(workingFolder, ProgramFolder().string());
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
