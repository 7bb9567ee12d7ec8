#include "platform/SpecialFolder.h"

#include "platform/PathText.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(SpecialFolderOnWindows, TheSystemFolderIsTheSystemsOwn)
{
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    EXPECT_EQ(GetSpecialFolderPath(SystemFolderId), TextOfPath(system));
    EXPECT_EQ(GetSpecialFolderPath(-1), "");
}

TEST(SpecialFolderOnWindows, TheProgramIsTheRunningExecutable)
{
    EXPECT_EQ(ProgramPath().filename(), "platform_tests.exe");
    EXPECT_TRUE(std::filesystem::is_regular_file(ProgramPath()));
    EXPECT_EQ(ProgramFolder(), ProgramPath().parent_path());
}

} // namespace
