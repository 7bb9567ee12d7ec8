#include "platform/TemporaryFile.h"

#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(TemporaryFile, LiesInTheTemporaryFolderAndGoesWithIt)
{
    TempFolder folder;
    ScopedVariable temporary(TEMPORARY_FOLDER_VARIABLE, folder.Path().string());
    fs::path path;
    {
        TemporaryFile file("tfp", "BELUN\r\n");
        path = file.Path();
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(fs::equivalent(path.parent_path(), folder.Path()));
        EXPECT_TRUE(path.filename().string().starts_with("tfp"));
        EXPECT_EQ(path.filename().string().size(), 9u);
        EXPECT_EQ(folder.Read(path.filename()), "BELUN\r\n");
        TemporaryFile other("tfp", "");
        EXPECT_NE(other.Path(), path);
    }
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(TemporaryFile, AMissingTemporaryFolderGivesNoFile)
{
    TempFolder folder;
    ScopedVariable temporary(TEMPORARY_FOLDER_VARIABLE, (folder / "missing").string());
    TemporaryFile file("tfp", "x");
    EXPECT_TRUE(file.Path().empty());
}

} // namespace
