#include "platform/TemporaryFile.h"

#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(TemporaryFile, LiesInTheTemporaryFolderForItsOwnerAndGoesWithIt)
{
    TempFolder folder;
    ScopedVariable temporary("TMPDIR", folder.Path().string());
    fs::path path;
    {
        TemporaryFile file("tfp", "BELUN\r\n");
        path = file.Path();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.parent_path(), folder.Path());
        EXPECT_TRUE(path.filename().string().starts_with("tfp"));
        EXPECT_EQ(path.filename().string().size(), 9u);
        EXPECT_EQ(folder.Read(path.filename()), "BELUN\r\n");
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        TemporaryFile other("tfp", "");
        EXPECT_NE(other.Path(), path);
    }
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(TemporaryFile, AMissingTemporaryFolderGivesNoFile)
{
    TempFolder folder;
    ScopedVariable temporary("TMPDIR", (folder / "missing").string());
    TemporaryFile file("tfp", "x");
    EXPECT_TRUE(file.Path().empty());
}

} // namespace
