#include "platform/FileHandle.h"

#include "support/TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using Access = FileHandle::Access;

// Another user of a shared folder may put a link, a pipe or a folder where a file of ours
// is to be: none of them is opened, and where a link leads stays as it was.
TEST(FileHandle, OnlyAPlainFileIsOpenedNeverThroughALink)
{
    TempFolder folder;
    const fs::path outside = folder.Write("outside/passwd", "root:x:0:0\n");
    fs::create_symlink(outside, folder / "linked");
    fs::create_symlink(folder / "outside/new", folder / "dangling");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    for (const char* name : {"linked", "dangling", "pipe", "folder"})
        for (Access access : {Access::Reading, Access::WritingAnew, Access::Appending})
            EXPECT_FALSE(FileHandle(folder / name, access).IsOpen()) << name << " " << static_cast<int>(access);
    EXPECT_EQ(folder.Read("outside/passwd"), "root:x:0:0\n");
    EXPECT_FALSE(fs::exists(folder / "outside/new"));
}

TEST(FileHandle, IsNotPassedOnToProgramsStarted)
{
    TempFolder folder;
    const fs::path file = folder / "body";
    FileHandle handle(file, Access::WritingAnew);
    ASSERT_TRUE(handle.IsOpen());
    int found = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) != file)
            continue;
        ++found;
        EXPECT_NE(fcntl(std::stoi(entry.path().filename().string()), F_GETFD) & FD_CLOEXEC, 0);
    }
    EXPECT_EQ(found, 1);
}

} // namespace
