#include "platform/PathText.h"

#include "platform/FileOps.h"
#include "support/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(PathTextOnWindows, TheAnsiCodePageGivesTheCharacters)
{
    // Wine takes the code page of each process from its Unix locale (LANG); Windows has one
    // for the whole system.
    struct CodePage {
        UINT number;
        std::wstring_view characters;
    };
    const CodePage pages[] = {{1250, L"\u0103\u010C\u20AC"}, {1252, L"\u00E3\u00C8\u20AC"}};
    const auto page = std::find_if(std::begin(pages), std::end(pages), [](const CodePage& page) { return page.number == GetACP(); });
    if (page == std::end(pages))
        GTEST_SKIP() << "no characters known of code page " << GetACP();
    EXPECT_EQ(PathOfText("\xE3\xC8\x80").native(), page->characters);
    EXPECT_EQ(TextOfPath(fs::path(std::wstring(page->characters))), "\xE3\xC8\x80");
}

TEST(PathTextOnWindows, ACharacterTheCodePageLacksBecomesAQuestionMark)
{
    EXPECT_EQ(TextOfPath(fs::path(L"a\u4E2D.txt")), "a?.txt");
}

TEST(PathTextOnWindows, TextsSeparateFoldersWithBackslashes)
{
    EXPECT_EQ(TextPathSeparator, '\\');
    EXPECT_EQ(TextOfPath(PathOfText("tmpRollBack\\tmpRollBackIndex.log").parent_path()), "tmpRollBack");
    EXPECT_EQ(TextOfPath(fs::path(L"C:\\Ventaro") / L"tmpRollBack"), "C:\\Ventaro\\tmpRollBack");
}

TEST(PathTextOnWindows, NamesDifferingInCaseAloneAreOneFile)
{
    EXPECT_TRUE(SameFileName("Ventaro.exe", "VENTARO.EXE"));
    EXPECT_TRUE(SameFileName("tmpRollBack\\Sub\\a.dll", "TMPROLLBACK\\sub\\A.DLL"));
    // Both letters of a pair in either code page.
    EXPECT_TRUE(SameFileName("\xC8", "\xE8"));
    EXPECT_FALSE(SameFileName("Ventaro.exe", "Ventaro.exe_temp"));

    TempFolder folder;
    folder.Write("Ventaro.exe", "till");
    EXPECT_TRUE(FileExists(PathOfText(TextOfPath(folder.Path()) + "\\VENTARO.EXE")));
    EXPECT_EQ(TextOfPath(fs::directory_iterator(folder.Path())->path().filename()), "Ventaro.exe");
}

} // namespace
