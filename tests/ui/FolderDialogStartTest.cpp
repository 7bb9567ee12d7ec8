#include "update/ui/FolderDialogStart.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderDialogStart, TheChosenFolderWhileItIsThereElseHome)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "Stick");
    std::string home = (folder / "home").string();
    EXPECT_EQ(FolderDialogStart((folder / "Stick").string(), home), (folder / "Stick").string());
    EXPECT_EQ(FolderDialogStart("", home), home);
    EXPECT_EQ(FolderDialogStart((folder / "gone").string(), home), home);
}

} // namespace
