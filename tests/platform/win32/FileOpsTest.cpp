#include "platform/FileOps.h"

#include "support/TempFolder.h"

#include <windows.h>
// The system's DeleteFile is a macro of windows.h; the one tested is the function of FileOps.h.
#undef DeleteFile

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Wine shows every file with the archive attribute, whatever was set; Windows shows what was.
DWORD AttributesOf(const fs::path& file)
{
    return GetFileAttributesW(file.c_str()) & ~DWORD(FILE_ATTRIBUTE_ARCHIVE);
}

TEST(FileOpsOnWindows, PermissionsAreTheReadOnlyAttribute)
{
    TempFolder folder;
    fs::path file = folder.Write("grid.ocx", "x");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(FilePermissions(file), 0666u);
    // Only the owner's write bit tells: the other bits have no attribute.
    for (unsigned bits : {0444u, 0555u, 0044u}) {
        ASSERT_TRUE(SetFilePermissions(file, bits)) << std::oct << bits;
        EXPECT_EQ(AttributesOf(file), DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY)) << std::oct << bits;
        EXPECT_EQ(FilePermissions(file), 0444u) << std::oct << bits;
    }
    for (unsigned bits : {0644u, 0200u, 0755u}) {
        ASSERT_TRUE(SetFilePermissions(file, 0444));
        ASSERT_TRUE(SetFilePermissions(file, bits)) << std::oct << bits;
        EXPECT_EQ(AttributesOf(file), DWORD(FILE_ATTRIBUTE_HIDDEN)) << std::oct << bits;
        EXPECT_EQ(FilePermissions(file), 0666u) << std::oct << bits;
    }
}

TEST(FileOpsOnWindows, ResettingLeavesTheNormalAttributesAlone)
{
    TempFolder folder;
    fs::path file = folder.Write("grid.ocx", "x");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(ResetAttributes(file));
    EXPECT_EQ(AttributesOf(file) & ~DWORD(FILE_ATTRIBUTE_NORMAL), 0u);
}

TEST(FileOpsOnWindows, ASecondNameIsAHardLinkOfTheSameFile)
{
    TempFolder folder;
    fs::path from = folder.Write("grid.ocx", "component");
    ASSERT_TRUE(LinkOrCopyFile(from, folder / "copy.ocx"));
    HANDLE file = CreateFileW(from.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION information{};
    EXPECT_TRUE(GetFileInformationByHandle(file, &information));
    CloseHandle(file);
    EXPECT_EQ(information.nNumberOfLinks, 2u);
}

TEST(FileOpsOnWindows, NamesDifferingInCaseAloneAreOneFile)
{
    TempFolder folder;
    folder.Write("Ventaro.exe", "old till");
    fs::path replacement = folder.Write("new.exe", "new till");
    EXPECT_TRUE(FileExists(folder / "VENTARO.EXE"));
    ASSERT_TRUE(MoveFileOver(replacement, folder / "ventaro.EXE"));
    EXPECT_EQ(folder.Read("Ventaro.exe"), "new till");
    ASSERT_TRUE(CopyFileOver(folder / "VENTARO.exe", folder / "Copy.exe"));
    EXPECT_TRUE(DeleteFile(folder / "COPY.EXE"));
    EXPECT_FALSE(FileExists(folder / "Copy.exe"));
}

} // namespace
