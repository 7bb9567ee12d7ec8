#include "update/startup/DebugLog.h"

#include "support/LocalTime.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const std::string Rule(56, '-');

TEST(DebugLog, BlockFramesTheEntries)
{
    std::string expected = " \r\n" + Rule + "\r\n Begin of Update log : 5/3/2010 - 9:7\r\n" + Rule + "\r\n \r\n"
        + "first\r\nsecond entry\r\n" + " \r\n" + Rule + "\r\n End of update log.\r\n" + Rule + "\r\n \r\n";
    EXPECT_EQ(DebugLogBlock({"first", "second entry"}, LocalTime(2010, 3, 5, 9, 7)), expected);
}

TEST(DebugLog, HeaderNumbersHaveNoLeadingZeros)
{
    std::string block = DebugLogBlock({}, LocalTime(2026, 12, 31, 23, 59));
    EXPECT_NE(block.find("\r\n Begin of Update log : 31/12/2026 - 23:59\r\n"), std::string::npos);
    block = DebugLogBlock({}, LocalTime(2009, 1, 1, 0, 0));
    EXPECT_NE(block.find("\r\n Begin of Update log : 1/1/2009 - 0:0\r\n"), std::string::npos);
}

TEST(DebugLog, EmptyListGivesOnlyTheFrame)
{
    std::string block = DebugLogBlock({}, LocalTime(2010, 3, 5, 9, 7));
    EXPECT_NE(block.find(Rule + "\r\n \r\n \r\n" + Rule + "\r\n End of update log."), std::string::npos);
}

TEST(DebugLog, RunsAppendBlocks)
{
    TempFolder folder;
    auto file = folder / "UpdateDebugger.log";
    ASSERT_TRUE(WriteDebugLog({"run one"}, file));
    std::string first = folder.Read("UpdateDebugger.log");
    ASSERT_TRUE(WriteDebugLog({"run two"}, file));
    std::string both = folder.Read("UpdateDebugger.log");
    EXPECT_EQ(both.substr(0, first.size()), first);
    EXPECT_NE(both.find("\r\nrun two\r\n", first.size()), std::string::npos);
    EXPECT_FALSE(WriteDebugLog({"x"}, folder / "missing" / "UpdateDebugger.log"));
}

} // namespace
