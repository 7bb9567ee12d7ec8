#include "platform/FileHandle.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using Access = FileHandle::Access;

TEST(FileHandle, WritesAnewAppendsAndReadsAtAnyOffset)
{
    TempFolder folder;
    const fs::path file = folder.Write("body", "old content");
    {
        FileHandle anew(file, Access::WritingAnew);
        ASSERT_TRUE(anew.IsOpen());
        EXPECT_TRUE(anew.Write("first"));
        EXPECT_TRUE(anew.Close());
    }
    FileHandle appended(file, Access::Appending);
    EXPECT_TRUE(appended.Write(std::string("\0second", 7)));
    EXPECT_TRUE(appended.Close());
    EXPECT_FALSE(appended.Close());

    FileHandle read(file, Access::Reading);
    ASSERT_TRUE(read.IsOpen());
    EXPECT_EQ(read.Size(), 12);
    std::string part(6, ' ');
    ASSERT_TRUE(read.ReadAt(6, part.data(), part.size()));
    EXPECT_EQ(part, "second");
    EXPECT_FALSE(read.ReadAt(7, part.data(), part.size()));
    EXPECT_FALSE(FileHandle(folder / "missing", Access::Reading).IsOpen());
    FileHandle made(folder / "made", Access::Appending);
    EXPECT_TRUE(made.IsOpen());
}

TEST(FileHandle, AFolderIsNeverOpened)
{
    TempFolder folder;
    fs::create_directory(folder / "folder");
    for (Access access : {Access::Reading, Access::WritingAnew, Access::Appending})
        EXPECT_FALSE(FileHandle(folder / "folder", access).IsOpen()) << static_cast<int>(access);
    EXPECT_TRUE(fs::is_directory(folder / "folder"));
}

} // namespace
