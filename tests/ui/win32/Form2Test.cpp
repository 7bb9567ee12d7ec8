#include "ui/win32/WindowDriver.h"

#include "update/ui/WindowLayout.h"
#include "update/ui/win32/Form2.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

InformationDetails DetailsOf(const std::string& number, const std::string& released)
{
    return {"Update Nr.: " + number, "Data lansare: " + released, "Data efectuare update: x", "Dimensiune update: 1 KB",
            "https://ventaro.example/" + number, "Detalii " + number};
}

UpdateInformation TwoUpdates()
{
    UpdateInformation information;
    information.versionText = "Ver. 1.0.0.0";
    information.nodes.push_back({"12 -  15.12.2008  10:27:31", {"Ventaro.exe", "Data\\Stoc Nou.dat"}, 1, 1,
                                 DetailsOf("12", " 01.12.2008 "), DetailsOf("12", "01.12.2008")});
    information.nodes.push_back({"13 -  16.12.2008  11:00:00", {}, 2, 2, DetailsOf("13", "02.12.2008"),
                                 DetailsOf("13", "02.12.2008")});
    information.firstDetails = information.nodes[0].details;
    return information;
}

std::wstring ItemText(HWND tree, HTREEITEM item)
{
    wchar_t text[256] = {};
    TVITEMW query {};
    query.mask = TVIF_TEXT | TVIF_IMAGE;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = 256;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return text;
}

class Form2Test : public testing::Test {
protected:
    void SetUp() override
    {
        window.ShowCentred();
        Settle();
        tree = window.Child("Tree1");
    }

    bool closed = false;
    Form2 window {TwoUpdates(), [this] { closed = true; }};
    HWND tree = nullptr;
};

TEST_F(Form2Test, TheTreeViewListsTheUpdatesWithTheirFilesAndDrawsLinesFromTheRoot)
{
    EXPECT_EQ(FindWindowW(nullptr, L"Informatii Update Local"), window.Handle());
    RECT client;
    GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client.right, Pixels(Form2Width));
    EXPECT_EQ(client.bottom, Pixels(Form2Height));
    wchar_t windowClass[64] = {};
    GetClassNameW(tree, windowClass, 64);
    EXPECT_STREQ(windowClass, WC_TREEVIEWW);
    LONG_PTR style = GetWindowLongPtrW(tree, GWL_STYLE);
    EXPECT_TRUE(style & TVS_HASLINES);
    EXPECT_TRUE(style & TVS_LINESATROOT);

    HTREEITEM first = TreeView_GetRoot(tree);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ItemText(tree, first), L"12 -  15.12.2008  10:27:31");
    HTREEITEM file = TreeView_GetChild(tree, first);
    EXPECT_EQ(ItemText(tree, file), L"Ventaro.exe");
    EXPECT_EQ(ItemText(tree, TreeView_GetNextSibling(tree, file)), L"Data\\Stoc Nou.dat");
    HTREEITEM second = TreeView_GetNextSibling(tree, first);
    EXPECT_EQ(ItemText(tree, second), L"13 -  16.12.2008  11:00:00");
    EXPECT_EQ(TreeView_GetChild(tree, second), nullptr);
    EXPECT_EQ(TreeView_GetCount(tree), 4u);
    EXPECT_EQ(TextOf(window.Child("Label4")), L"Ver. 1.0.0.0");
    EXPECT_EQ(TextOf(window.Child("lblNr")), L"Update Nr.: 12");
}

TEST_F(Form2Test, SelectingAFileShowsItsUpdateWithTheReleaseDateTrimmedAndAnotherUpdateItsOwn)
{
    HTREEITEM first = TreeView_GetRoot(tree);
    TreeView_SelectItem(tree, TreeView_GetChild(tree, first));
    EXPECT_EQ(TextOf(window.Child("lblData")), L"Data lansare: 01.12.2008");
    TreeView_SelectItem(tree, TreeView_GetNextSibling(tree, first));
    EXPECT_EQ(TextOf(window.Child("lblNr")), L"Update Nr.: 13");
    EXPECT_EQ(TextOf(window.Child("txtDetalii")), L"Detalii 13");
    EXPECT_EQ(TextOf(window.Child("lblLink")), L"https://ventaro.example/13");
}

TEST_F(Form2Test, TheToggleExpandsEverythingThenCollapsesEverything)
{
    HTREEITEM first = TreeView_GetRoot(tree);
    PixelBox toggle = Pixels(Form2Element("Picture1").place);
    auto click = [&] {
        LPARAM at = MAKELPARAM(toggle.left + 2, toggle.top + 2);
        SendMessageW(window.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(window.Handle(), WM_LBUTTONUP, 0, at);
    };
    auto expanded = [&] { return (TreeView_GetItemState(tree, first, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; };
    EXPECT_FALSE(expanded());
    click();
    EXPECT_TRUE(expanded());
    click();
    EXPECT_FALSE(expanded());
    EXPECT_EQ(TreeView_GetSelection(tree), first);
}

TEST_F(Form2Test, TheTreeTakesTheKeysFromTheStart)
{
    HTREEITEM first = TreeView_GetRoot(tree);
    PressKey(VK_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return (TreeView_GetItemState(tree, first, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; }));
}

TEST_F(Form2Test, ClosingTheWindowEndsTheProgram)
{
    SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(closed);
}

} // namespace
