#include "update/startup/DebugLog.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugLog, ALinkAtTheLogIsNotFollowed)
{
    TempFolder folder;
    auto outside = folder.Write("outside/.profile", "PATH=/usr/bin\n");
    std::filesystem::create_symlink(outside, folder / "UpdateDebugger.log");
    EXPECT_FALSE(WriteDebugLog({"run one"}, folder / "UpdateDebugger.log"));
    EXPECT_EQ(folder.Read("outside/.profile"), "PATH=/usr/bin\n");
}

} // namespace
