#include "platform/FileOps.h"

#include "support/HeldFiles.h"
#include "support/TempFolder.h"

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

TEST_F(FileOpsTest, ResetAttributesMakesAReadOnlyFileWritable)
{
    fs::path file = folder.Write("ro.dll", "x");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    ASSERT_TRUE(ResetAttributes(file));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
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

TEST_F(FileOpsTest, AHeldNameRefusesBeforeAFileHasIt)
{
    HoldFileInUse(folder / "Ventaro.exe_temp");
    fs::path replacement = folder.Write("Ventaro.exe_temp", "new");
    EXPECT_FALSE(MoveFileOver(replacement, folder / "Ventaro.exe"));
    EXPECT_FALSE(FileExists(folder / "Ventaro.exe"));
    ReleaseHeldFiles();
    EXPECT_TRUE(MoveFileOver(replacement, folder / "Ventaro.exe"));
}

} // namespace
