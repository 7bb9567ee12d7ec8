#include "platform/PathText.h"

#include "platform/WholeFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Letters of the East European and the Western code pages alike (0xC0 to 0xFF), each
// a different character in each.
const std::string CodePageName = "Pre\xE7uri \xC8\xE9\xFE\xE3\xAA.txt";

TEST(PathText, ATextOfTheCodePageSurvivesAsAPathAndAsAFileName)
{
    EXPECT_EQ(TextOfPath(PathOfText(CodePageName)), CodePageName);
    TempFolder folder;
    const std::string file = TextOfPath(folder.Path()) + TextPathSeparator + CodePageName;
    ASSERT_EQ(WriteNewFile(PathOfText(file), "pre\xE7uri"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(PathOfText(file)), "pre\xE7uri");
    fs::directory_iterator entries(folder.Path());
    ASSERT_NE(entries, fs::directory_iterator());
    EXPECT_EQ(TextOfPath(entries->path().filename()), CodePageName);
    EXPECT_EQ(TextOfPath(entries->path()), file);
}

TEST(PathText, TheSeparatorOfTextsSeparatesFolders)
{
    const fs::path path = PathOfText(std::string("Sub") + TextPathSeparator + "File.txt");
    EXPECT_EQ(path, fs::path("Sub") / "File.txt");
    EXPECT_EQ(TextOfPath(path.parent_path()), "Sub");
    EXPECT_EQ(TextOfPath(path.filename()), "File.txt");
    EXPECT_EQ(TextOfPath(fs::path("Sub") / "File.txt"), std::string("Sub") + TextPathSeparator + "File.txt");
}

TEST(PathText, NamesAreTheSameFileOnlyWhenTheSystemFindsOneByTheOther)
{
    EXPECT_TRUE(SameFileName("Ventaro.exe", "Ventaro.exe"));
    EXPECT_TRUE(SameFileName(CodePageName, CodePageName));
    EXPECT_FALSE(SameFileName("Ventaro.exe", "Ventaro.ex"));
    EXPECT_FALSE(SameFileName("a.txt", "b.txt"));
    EXPECT_FALSE(SameFileName("a.txt", "a.txt "));
}

} // namespace
