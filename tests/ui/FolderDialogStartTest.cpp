#include "update/ui/FolderDialogStart.h"

#include "support/SystemText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderDialogStart, TheChosenFolderWhileItIsThereElseHome)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "Stick");
    std::string home = TextOf(folder / "home");
    EXPECT_EQ(FolderDialogStart(TextOf(folder / "Stick"), home), TextOf(folder / "Stick"));
    EXPECT_EQ(FolderDialogStart("", home), home);
    EXPECT_EQ(FolderDialogStart(TextOf(folder / "gone"), home), home);
}

} // namespace
