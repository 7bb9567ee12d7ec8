#include "platform/FileOps.h"

#include "platform/WholeFile.h"
#include "support/HeldFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

constexpr unsigned OwnerWrite = 0200;
constexpr unsigned ReadOnly = 0444;

size_t EntriesIn(const fs::path& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(FileOps, CopyReplacesTheTargetWithTheContentAndWhetherItIsReadOnly)
{
    TempFolder folder;
    fs::path from = folder.Write("new.exe", std::string("new\0bytes", 9));
    fs::path to = folder.Write("old.exe", "old content that is longer");
    ASSERT_TRUE(CopyFileOver(from, to));
    EXPECT_EQ(folder.Read("old.exe"), std::string("new\0bytes", 9));
    EXPECT_TRUE(*FilePermissions(to) & OwnerWrite);

    ASSERT_TRUE(SetFilePermissions(from, ReadOnly));
    ASSERT_TRUE(CopyFileOver(from, folder / "copy.exe"));
    EXPECT_EQ(folder.Read("copy.exe"), std::string("new\0bytes", 9));
    EXPECT_EQ(FilePermissions(folder / "copy.exe"), ReadOnly);
    EXPECT_TRUE(FileExists(from));
    EXPECT_EQ(EntriesIn(folder.Path()), 3u);
    for (const fs::path& file : {from, folder / "copy.exe"})
        ResetAttributes(file);
}

TEST(FileOps, FailuresAreReportedAndLeaveNothingBehind)
{
    TempFolder folder;
    fs::path file = folder.Write("a.txt", "a");
    fs::create_directory(folder / "sub");
    EXPECT_FALSE(CopyFileOver(folder / "missing", folder / "b.txt"));
    EXPECT_FALSE(CopyFileOver(folder / "sub", folder / "b.txt"));
    EXPECT_FALSE(CopyFileOver(file, folder / "no/such/folder/a.txt"));
    EXPECT_FALSE(LinkOrCopyFile(folder / "missing", folder / "b.txt"));
    EXPECT_FALSE(MoveFileOver(folder / "missing", file));
    EXPECT_FALSE(DeleteFile(folder / "missing"));
    EXPECT_FALSE(DeleteFile(folder / "sub"));
    EXPECT_FALSE(ResetAttributes(folder / "missing"));
    EXPECT_FALSE(FilePermissions(folder / "missing"));
    EXPECT_FALSE(SetFilePermissions(folder / "missing", ReadOnly));
    EXPECT_TRUE(FolderExists(folder / "sub"));
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

TEST(FileOps, ExistenceTellsFilesFromFolders)
{
    TempFolder folder;
    fs::path file = folder.Write("a.txt", "a");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_TRUE(FolderExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder / "missing"));
    EXPECT_FALSE(FolderExists(folder / "missing"));
}

TEST(FileOps, MoveReplacesTheTargetAndDeleteRemoves)
{
    TempFolder folder;
    fs::path from = folder.Write("a.txt_temp", "new");
    fs::path to = folder.Write("a.txt", "old");
    ASSERT_TRUE(MoveFileOver(from, to));
    EXPECT_FALSE(FileExists(from));
    EXPECT_EQ(folder.Read("a.txt"), "new");
    ASSERT_TRUE(DeleteFile(to));
    EXPECT_FALSE(FileExists(to));
}

TEST(FileOps, ASecondNameHoldsTheContentAndAnExistingOneIsReplaced)
{
    TempFolder folder;
    fs::path from = folder.Write("grid.ocx", "component");
    folder.Write("copy.ocx", "older");
    ASSERT_TRUE(LinkOrCopyFile(from, folder / "link.ocx"));
    ASSERT_TRUE(LinkOrCopyFile(from, folder / "copy.ocx"));
    EXPECT_EQ(folder.Read("link.ocx"), "component");
    EXPECT_EQ(folder.Read("copy.ocx"), "component");
    EXPECT_EQ(folder.Read("grid.ocx"), "component");
}

TEST(FileOps, FailuresSayTheSystemsReason)
{
    TempFolder folder;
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

TEST(FileOps, ResetAttributesMakesAReadOnlyFileWritable)
{
    TempFolder folder;
    fs::path file = folder.Write("ro.dll", "x");
    ASSERT_TRUE(SetFilePermissions(file, ReadOnly));
    EXPECT_EQ(FilePermissions(file), ReadOnly);
    ASSERT_TRUE(ResetAttributes(file));
    EXPECT_TRUE(*FilePermissions(file) & OwnerWrite);
    EXPECT_TRUE(DeleteFile(file));
}

class HeldFile : public testing::Test {
protected:
    ~HeldFile() override { ReleaseHeldFiles(); }

    TempFolder folder;
};

TEST_F(HeldFile, RefusesDeletionOverwritingAndMovingUntilReleased)
{
    fs::path held = folder.Write("Ventaro.exe", "old");
    fs::path replacement = folder.Write("Ventaro.exe_temp", "new");
    HoldFileInUse(folder.Path() / "." / "Ventaro.exe");

    EXPECT_FALSE(DeleteFile(held));
    EXPECT_FALSE(CopyFileOver(replacement, held));
    EXPECT_FALSE(LinkOrCopyFile(replacement, held));
    EXPECT_FALSE(MoveFileOver(replacement, held));
    EXPECT_FALSE(MoveFileOver(held, folder / "elsewhere"));
    EXPECT_EQ(folder.Read("Ventaro.exe"), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
    EXPECT_TRUE(DeleteFile(replacement));

    ReleaseHeldFiles();
    EXPECT_TRUE(MoveFileOver(held, folder / "elsewhere"));
    EXPECT_TRUE(DeleteFile(folder / "elsewhere"));
}

TEST_F(HeldFile, ReleasingEndsEveryHold)
{
    fs::path first = folder.Write("a.dll", "a");
    fs::path second = folder.Write("b.dll", "b");
    HoldFileInUse(first);
    HoldFileInUse(second);
    ReleaseHeldFiles();
    EXPECT_TRUE(DeleteFile(first));
    EXPECT_TRUE(DeleteFile(second));
}

} // namespace
