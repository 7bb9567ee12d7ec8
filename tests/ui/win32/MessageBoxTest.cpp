#include "ui/win32/WindowDriver.h"

#include "update/ui/win32/MessageBoxes.h"

#include <gtest/gtest.h>

namespace {

// What a box showed while it was open, read by a timer of the thread that opened it.
struct SeenBox {
    std::wstring yes;
    std::wstring no;
    bool topmost = false;
    bool seen = false;
};
SeenBox seen;
const wchar_t* awaitedTitle = nullptr;
bool answerNo = false;

void CALLBACK LookAtBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = FindWindowW(L"#32770", awaitedTitle);
    if (!box)
        return;
    KillTimer(nullptr, timer);
    seen.seen = true;
    seen.yes = TextOf(GetDlgItem(box, IDYES));
    seen.no = TextOf(GetDlgItem(box, IDNO));
    seen.topmost = (GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (answerNo)
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
}

TEST(MessageBoxTest, YesAndNoAreLabelledDaAndNuAndAnswerAsPressed)
{
    seen = {};
    awaitedTitle = L"Atentie";
    answerNo = true;
    SetTimer(nullptr, 0, 50, LookAtBox);
    MessageAnswer answer =
        ShowMessageBox({"Atentie", MessageIcon::Question, MessageButtons::YesNo, "Reporniti acum ?"});
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.yes, L"&Da");
    EXPECT_EQ(seen.no, L"&Nu");
    EXPECT_EQ(answer, MessageAnswer::No);
}

TEST(MessageBoxTest, TheTimedBoxIsOnTopAndClosesByItself)
{
    seen = {};
    awaitedTitle = L"Ventaro Update";
    answerNo = false;
    SetTimer(nullptr, 0, 50, LookAtBox);
    ShowTimedMessageBox({"Ventaro Update", MessageIcon::Information, MessageButtons::Ok, "Update complet !"},
                        std::chrono::milliseconds(600));
    EXPECT_TRUE(seen.seen);
    // Wine's message box does not take MB_TOPMOST (no WS_EX_TOPMOST on it); Windows' does.
    if (!UnderWine()) {
        EXPECT_TRUE(seen.topmost);
    }
    EXPECT_EQ(FindWindowW(L"#32770", L"Ventaro Update"), nullptr);
}

} // namespace
