#include "platform/FileOps.h"
#include "platform/WholeFile.h"

#include "support/TempFolder.h"
#include "support/win32/OtherProgramHolding.h"

#include <windows.h>
// The system's DeleteFile is a macro of windows.h; the one tested is the function of FileOps.h.
#undef DeleteFile

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

TEST(FileInUse, AFileAnotherProgramOpenedWithoutDeleteSharingIsInUseUntilItIsClosed)
{
    TempFolder folder;
    fs::path held = folder.Write("Ventaro.exe", "old till");
    fs::path replacement = folder.Write("Ventaro.exe_temp", "new till");
    OtherProgramHolding other(FILE_HOLDER, held);
    ASSERT_TRUE(other.Holds());

    EXPECT_FALSE(DeleteFileW(held.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(DeleteFile(held));
    EXPECT_FALSE(MoveFileOver(replacement, held));
    EXPECT_FALSE(MoveFileOver(held, folder / "elsewhere"));
    EXPECT_FALSE(CopyFileOver(replacement, held));
    EXPECT_FALSE(ReplaceFileAtomically(held, "new till"));
    EXPECT_EQ(ReadWholeFile(held), "old till");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);

    other.LetGo();
    EXPECT_TRUE(MoveFileOver(replacement, held));
    EXPECT_EQ(ReadWholeFile(held), "new till");
    EXPECT_TRUE(DeleteFile(held));
}

} // namespace
