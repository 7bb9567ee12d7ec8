#include "platform/WholeFile.h"

#include "platform/PathText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

size_t EntriesIn(const fs::path& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(WholeFile, ReplaceWritesTheBytesAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    auto file = folder.Write("list.dat", "old content, longer than the new");
    ASSERT_TRUE(ReplaceFileAtomically(file, std::string("new\0bytes\r\n", 11)));
    EXPECT_EQ(ReadWholeFile(file), std::string("new\0bytes\r\n", 11));
    ASSERT_TRUE(ReplaceFileAtomically(folder / "new.dat", ""));
    EXPECT_EQ(ReadWholeFile(folder / "new.dat"), "");
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

TEST(WholeFile, FailuresAreReported)
{
    TempFolder folder;
    EXPECT_FALSE(ReadWholeFile(folder / "missing"));
    EXPECT_FALSE(ReadWholeFile(folder.Path())); // neither an empty nor a short file
    EXPECT_FALSE(ReplaceFileAtomically(folder / "missing" / "file", "x"));
    fs::create_directory(folder / "folder");
    fs::create_directory(folder / "folder" / "sub");
    EXPECT_FALSE(ReplaceFileAtomically(folder / "folder", "x")); // cannot rename a file over a folder
    EXPECT_TRUE(fs::is_directory(folder / "folder"));
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(WholeFile, ANewFileIsWrittenOnlyUnderAFreeName)
{
    TempFolder folder;
    EXPECT_EQ(WriteNewFile(folder / "new.bin", std::string("a\0b", 3)), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder / "new.bin"), std::string("a\0b", 3));

    std::optional<std::string> taken = WriteNewFile(folder / "new.bin", "again");
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->empty());
    EXPECT_EQ(ReadWholeFile(folder / "new.bin"), std::string("a\0b", 3));
    EXPECT_TRUE(WriteNewFile(folder / "missing" / "file", "x"));
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(WholeFile, LeftoversOfCutOffReplacementsAreFoundAndRemoved)
{
    TempFolder folder;
    fs::path pattern = TemporaryPatternFor(folder / "sub" / "list.dat");
    EXPECT_EQ(pattern.parent_path(), folder / "sub");
    std::string leftover = TextOfPath(pattern.filename());
    leftover.replace(leftover.size() - 6, 6, "a8Zk2Q");
    folder.Write(fs::path("sub") / PathOfText(leftover), "half");
    folder.Write(fs::path(".deep") / ".x.vtmp-000000", "half");
    for (const char* kept : {".bashrc.backup", "list.dat.vtmp-a8Zk2Q", ".vtmp-a8Zk2Q", ".x.vtmp-toolong7"})
        folder.Write(kept, "kept");
    RemoveReplacementLeftovers(folder.Path());
    EXPECT_FALSE(fs::exists(folder / "sub" / PathOfText(leftover)));
    EXPECT_FALSE(fs::exists(folder / ".deep" / ".x.vtmp-000000"));
    for (const char* kept : {".bashrc.backup", "list.dat.vtmp-a8Zk2Q", ".vtmp-a8Zk2Q", ".x.vtmp-toolong7"})
        EXPECT_TRUE(fs::exists(folder / kept)) << kept;
}

TEST(UnflushedFile, ANewFileAndAReplacedOneHoldTheBytesAlone)
{
    TempFolder folder;
    const std::string name = TextOfPath(folder / "picture.emf");
    ASSERT_TRUE(WriteFileUnflushed(name.c_str(), std::string("new\0bytes", 9)));
    EXPECT_EQ(ReadWholeFile(folder / "picture.emf"), std::string("new\0bytes", 9));
    ASSERT_TRUE(WriteFileUnflushed(name.c_str(), "newer"));
    EXPECT_EQ(ReadWholeFile(folder / "picture.emf"), "newer");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(UnflushedFile, FailuresLeaveNothingBehind)
{
    TempFolder folder;
    fs::create_directory(folder / "folder");
    const std::string names[] = {TextOfPath(folder / "missing" / "file"), TextOfPath(folder / "folder"),
        TextOfPath(folder / "folder") + TextPathSeparator, TextOfPath(folder / "new") + TextPathSeparator, ""};
    for (const std::string& name : names)
        EXPECT_FALSE(WriteFileUnflushed(name.c_str(), "x")) << name;
    EXPECT_TRUE(fs::is_empty(folder / "folder"));
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

} // namespace
