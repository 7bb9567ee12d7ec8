#include "platform/WholeFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

namespace fs = std::filesystem;

TEST(WholeFile, ReplaceKeepsPermissionsAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    auto file = folder.Write("list.dat", "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    ASSERT_TRUE(ReplaceFileAtomically(file, std::string("new\0bytes", 9)));
    EXPECT_EQ(ReadWholeFile(file), std::string("new\0bytes", 9));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(WholeFile, NewFilesAreReadableByAll)
{
    TempFolder folder;
    ASSERT_TRUE(ReplaceFileAtomically(folder / "new.dat", ""));
    EXPECT_EQ(fs::status(folder / "new.dat").permissions() & fs::perms::all, fs::perms(0644));
}

TEST(WholeFile, FailuresAreReported)
{
    TempFolder folder;
    EXPECT_FALSE(ReadWholeFile(folder / "missing"));
    EXPECT_FALSE(ReplaceFileAtomically(folder / "missing" / "file", "x"));
    fs::create_directory(folder / "folder");
    fs::create_directory(folder / "folder" / "sub");
    EXPECT_FALSE(ReplaceFileAtomically(folder / "folder", "x")); // cannot rename a file over a folder
    EXPECT_TRUE(fs::is_directory(folder / "folder"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(WholeFile, ANewFileIsWrittenOnlyUnderAFreeName)
{
    TempFolder folder;
    EXPECT_EQ(WriteNewFile(folder / "new.bin", std::string("a\0b", 3)), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder / "new.bin"), std::string("a\0b", 3));

    auto target = folder.Write("target.txt", "untouched");
    fs::create_symlink(target, folder / "link");
    EXPECT_EQ(WriteNewFile(folder / "new.bin", "again"), std::strerror(EEXIST));
    EXPECT_EQ(WriteNewFile(folder / "link", "through"), std::strerror(EEXIST));
    EXPECT_EQ(ReadWholeFile(target), "untouched");
    EXPECT_EQ(ReadWholeFile(folder / "new.bin"), std::string("a\0b", 3));
    EXPECT_EQ(WriteNewFile(folder / "missing" / "file", "x"), std::strerror(ENOENT));
}

TEST(WholeFile, LeftoversOfCutOffReplacementsAreFoundAndRemoved)
{
    TempFolder folder;
    std::string pattern = TemporaryPatternFor(folder / "sub" / "list.dat");
    EXPECT_EQ(fs::path(pattern).parent_path(), folder / "sub");
    std::string leftover = fs::path(pattern).filename().string();
    leftover.replace(leftover.size() - 6, 6, "a8Zk2Q");
    folder.Write(fs::path("sub") / leftover, "half");
    folder.Write(".deep/.x.vtmp-000000", "half");
    for (const char* kept : {".bashrc.backup", "list.dat.vtmp-a8Zk2Q", ".vtmp-a8Zk2Q", ".x.vtmp-toolong7"})
        folder.Write(kept, "kept");
    fs::create_symlink(folder / "sub", folder / ".l.vtmp-linked");
    RemoveReplacementLeftovers(folder.Path());
    EXPECT_FALSE(fs::exists(folder / "sub" / leftover));
    EXPECT_FALSE(fs::exists(folder / ".deep/.x.vtmp-000000"));
    for (const char* kept : {".bashrc.backup", "list.dat.vtmp-a8Zk2Q", ".vtmp-a8Zk2Q", ".x.vtmp-toolong7"})
        EXPECT_TRUE(fs::exists(folder / kept)) << kept;
    EXPECT_TRUE(fs::is_symlink(folder / ".l.vtmp-linked"));
}

} // namespace
