#include "platform/FileOps.h"

#include "support/FakeClock.h"
#include "support/TempFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class FileOpsTest : public testing::Test {
protected:
    ~FileOpsTest() override { ReleaseHeldFiles(); }

    TempFolder folder;
};

TEST_F(FileOpsTest, CopyReplacesTheTargetWithContentAndPermissions)
{
    fs::path from = folder.Write("new.exe", std::string("new\0bytes", 9));
    fs::permissions(from, fs::perms::owner_all | fs::perms::group_read);
    fs::path to = folder.Write("old.exe", "old content that is longer");

    ASSERT_TRUE(CopyFileOver(from, to));
    EXPECT_EQ(folder.Read("old.exe"), std::string("new\0bytes", 9));
    EXPECT_EQ(fs::status(to).permissions(), fs::perms::owner_all | fs::perms::group_read);
    EXPECT_TRUE(FileExists(from));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

TEST_F(FileOpsTest, FailuresAreReportedAndLeaveNothingBehind)
{
    fs::path file = folder.Write("a.txt", "a");
    fs::create_directory(folder / "sub");
    EXPECT_FALSE(CopyFileOver(folder / "missing", folder / "b.txt"));
    EXPECT_FALSE(CopyFileOver(folder / "sub", folder / "b.txt"));
    EXPECT_FALSE(CopyFileOver(file, folder / "no/such/folder/a.txt"));
    EXPECT_FALSE(MoveFileOver(folder / "missing", file));
    EXPECT_FALSE(DeleteFile(folder / "missing"));
    EXPECT_FALSE(DeleteFile(folder / "sub"));
    EXPECT_FALSE(ResetAttributes(folder / "missing"));
    EXPECT_TRUE(FolderExists(folder / "sub"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

TEST_F(FileOpsTest, ExistenceTellsFilesFromFolders)
{
    fs::path file = folder.Write("a.txt", "a");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_TRUE(FolderExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder / "missing"));
    EXPECT_FALSE(FolderExists(folder / "missing"));
}

TEST_F(FileOpsTest, MoveReplacesTheTargetAndDeleteRemoves)
{
    fs::path from = folder.Write("a.txt_temp", "new");
    fs::path to = folder.Write("a.txt", "old");
    ASSERT_TRUE(MoveFileOver(from, to));
    EXPECT_FALSE(FileExists(from));
    EXPECT_EQ(folder.Read("a.txt"), "new");
    ASSERT_TRUE(DeleteFile(to));
    EXPECT_FALSE(FileExists(to));
}

TEST_F(FileOpsTest, ResetAttributesMakesAReadOnlyFileWritable)
{
    fs::path file = folder.Write("ro.dll", "x");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    ASSERT_TRUE(ResetAttributes(file));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileOpsTest, FailuresSayTheSystemsReason)
{
    fs::create_directory(folder / "sub");
    std::error_code why;
    EXPECT_FALSE(MoveFileOver(folder / "missing", folder / "a.txt", why));
    EXPECT_EQ(why, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(DeleteFile(folder / "sub", why));
    EXPECT_EQ(why, std::errc::is_a_directory);
    EXPECT_TRUE(MoveFileOver(folder.Write("b.txt_temp", "new"), folder / "b.txt", why));
    EXPECT_FALSE(why);
    EXPECT_TRUE(DeleteFile(folder / "b.txt", why));
    EXPECT_FALSE(why);
}

// Another user of a shared folder may put a link where a temporary file of ours was.
TEST_F(FileOpsTest, PermissionsAreNeverChangedThroughALink)
{
    fs::path outside = folder.Write("outside/passwd", "root:x:0:0");
    fs::permissions(outside, fs::perms(0600));
    fs::path planted = folder / "grid.ocx_temp";
    fs::create_symlink(outside, planted);

    EXPECT_FALSE(ResetAttributes(planted));
    EXPECT_FALSE(SetFilePermissions(planted, 0777));
    EXPECT_EQ(fs::status(outside).permissions(), fs::perms(0600));
    EXPECT_TRUE(SetFilePermissions(outside, 0640));
    EXPECT_EQ(fs::status(outside).permissions(), fs::perms(0640));
}

TEST_F(FileOpsTest, AHeldFileRefusesDeletionAndOverwritingUntilItsTimeIsUp)
{
    FakeClock clock;
    fs::path held = folder.Write("Ventaro.exe", "old");
    fs::path replacement = folder.Write("Ventaro.exe_temp", "new");
    HoldFileInUse(folder.Path() / "." / "Ventaro.exe", 10000);

    EXPECT_FALSE(DeleteFile(held));
    EXPECT_FALSE(CopyFileOver(replacement, held));
    EXPECT_FALSE(MoveFileOver(replacement, held));
    EXPECT_FALSE(MoveFileOver(held, folder / "elsewhere"));
    EXPECT_EQ(folder.Read("Ventaro.exe"), "old");
    EXPECT_TRUE(DeleteFile(replacement));

    clock.Advance(9999);
    EXPECT_FALSE(DeleteFile(held));
    clock.Advance(1);
    EXPECT_TRUE(DeleteFile(held));
}

TEST_F(FileOpsTest, ReleasingEndsEveryHold)
{
    fs::path held = folder.Write("a.dll", "a");
    HoldFileInUse(held, 60000);
    ReleaseHeldFiles();
    EXPECT_TRUE(DeleteFile(held));
}

} // namespace
