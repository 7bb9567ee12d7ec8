#include "platform/WholeFile.h"

#include "platform/PathText.h"
#include "support/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <system_error>

namespace {

namespace fs = std::filesystem;

std::string Reason(DWORD error)
{
    return std::system_category().message(static_cast<int>(error));
}

TEST(WholeFileOnWindows, ANewFileFailsWithTheSystemsReason)
{
    TempFolder folder;
    folder.Write("new.bin", "old");
    EXPECT_EQ(WriteNewFile(folder / "new.bin", "again"), Reason(ERROR_FILE_EXISTS));
    EXPECT_EQ(WriteNewFile(folder / "missing" / "file", "x"), Reason(ERROR_PATH_NOT_FOUND));
}

TEST(WholeFileOnWindows, AnUnflushedFileIsNamedByATextWithBackslashes)
{
    TempFolder folder;
    fs::create_directory(folder / "Sub");
    const std::string name = TextOfPath(folder.Path()) + "\\Sub\\picture.emf";
    ASSERT_TRUE(WriteFileUnflushed(name.c_str(), "picture"));
    EXPECT_EQ(folder.Read(fs::path("Sub") / "picture.emf"), "picture");
}

// A file open without delete sharing cannot be replaced, and while it is nothing else is
// left beside it; once closed, it can.
TEST(WholeFileOnWindows, AFileOpenWithoutDeleteSharingIsNotReplacedUntilClosed)
{
    TempFolder folder;
    fs::path file = folder.Write("list.dat", "old");
    const std::string name = TextOfPath(file);
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReplaceFileAtomically(file, "new"));
    EXPECT_FALSE(WriteFileUnflushed(name.c_str(), "new"));
    EXPECT_EQ(folder.Read("list.dat"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    CloseHandle(held);
    EXPECT_TRUE(ReplaceFileAtomically(file, "new"));
    EXPECT_TRUE(WriteFileUnflushed(name.c_str(), "newer"));
    EXPECT_EQ(folder.Read("list.dat"), "newer");
}

} // namespace
