#include "update/install/RollbackStore.h"

#include "platform/PathText.h"
#include "platform/WholeFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class RollbackStoreOnWindows : public testing::Test {
protected:
    RollbackStoreOnWindows()
    {
        folder.Write(fs::path("Sub") / "a.dll", "old a");
        folder.Write("Ventaro.exe", "old till");
        StartGatheringCopies(folder.Path(), 7);
    }

    TempFolder folder;
    const std::string root = TextOfPath(folder.Path());
};

TEST_F(RollbackStoreOnWindows, IndexLinesAndTheIndexItselfAreNamedWithBackslashes)
{
    EXPECT_EQ(TextOfPath(RollbackIndexFile(folder.Path())), root + "\\tmpRollBack\\tmpRollBackIndex.log");
    std::string index;
    ASSERT_TRUE(BackupForRollback(folder.Path(), "Sub\\a.dll", index));
    ASSERT_TRUE(BackupForRollback(folder.Path(), "Ventaro.exe", index));
    EXPECT_EQ(index, root + "\\tmpRollBack\\Sub\\a.dll\r\n" + root + "\\tmpRollBack\\Ventaro.exe");
    ASSERT_TRUE(CommitRollbackStore(folder.Path(), index));
    EXPECT_EQ(ReadWholeFile(RollbackIndexFile(folder.Path())), index + "\r\n");
    EXPECT_EQ(ReadWholeFile(PathOfText(root + "\\tmpRollBack\\Sub\\a.dll")), "old a");
}

TEST_F(RollbackStoreOnWindows, ANameDifferingInCaseAloneIsTheSameFile)
{
    std::string index;
    ASSERT_TRUE(BackupForRollback(folder.Path(), "Sub\\a.dll", index));
    ASSERT_TRUE(BackupForRollback(folder.Path(), "SUB\\A.DLL", index));
    EXPECT_EQ(index, root + "\\tmpRollBack\\Sub\\a.dll");
    EXPECT_TRUE(HasGatheredCopy(folder.Path(), "sub\\A.Dll"));

    NoteAddedFile(folder.Path(), "New.txt");
    EXPECT_TRUE(WasAddedInRun(folder.Path(), "NEW.TXT"));
    for (const char* name : {"TMPROLLBACK\\a.dll", "tmprollback.new/a.dll", "TmpRollBack.Added\\a.dll"})
        EXPECT_TRUE(IsInRollbackStore(name)) << name;
}

} // namespace
