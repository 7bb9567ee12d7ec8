#include "platform/DiskFlush.h"

#include "platform/FileOps.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(DiskFlush, PlacedFilesAreFlushedAsTheyAre)
{
    TempFolder folder;
    fs::path plain = folder.Write("a.txt", "a");
    fs::path readOnly = folder.Write("Sub/grid.ocx", "component");
    ASSERT_TRUE(SetFilePermissions(readOnly, 0444));
    // Gone meanwhile: there is nothing of it left to flush but its folder's names.
    fs::path gone = folder / "b.txt";
    EXPECT_EQ(FlushToDisk({plain, readOnly, gone}), std::nullopt);
    EXPECT_EQ(FilePermissions(readOnly), 0444u);
    EXPECT_EQ(folder.Read("Sub/grid.ocx"), "component");
    EXPECT_EQ(FlushToDisk({}), std::nullopt);
    ResetAttributes(readOnly);
}

} // namespace
