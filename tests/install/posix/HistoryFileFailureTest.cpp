#include "install/posix/FileSizeLimit.h"
#include "install/HistoryFileFixture.h"

#include "update/install/HistoryFile.h"

#include "support/OrdinaryUser.h"

namespace fs = std::filesystem;

namespace {

TEST_F(HistoryFile, AFileThatCannotBeReadIsNotReplaced)
{
    folder.Write("localupdate.log", first + "\r\n");
    fs::permissions(history, fs::perms::owner_write);
    OrdinaryUser::HandOver(folder.Path());
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.Ready());
        EXPECT_FALSE(AppendHistory(history, second));
        EXPECT_FALSE(RegenerareLocalUpdate(history));
    }
    fs::permissions(history, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Content(), first + "\r\n");
}

TEST_F(HistoryFile, AFailedWriteIsReportedAndLeavesTheFile)
{
    std::string old = first + "\r\n";
    while (old.size() < 8192)
        old += first + "\r\n";
    old += second + "tail\r\n";
    folder.Write("localupdate.log", old);
    bool appended = true;
    bool repaired = true;
    {
        FileSizeLimit limit(4096);
        appended = AppendHistory(history, second);
        repaired = RegenerareLocalUpdate(history);
    }
    EXPECT_FALSE(appended);
    EXPECT_FALSE(repaired);
    EXPECT_EQ(Content(), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(AppendHistory(folder / "missing" / "localupdate.log", second));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

} // namespace
