#include "ui/win32/WindowDriver.h"

#include "update/ui/WindowLayout.h"
#include "update/ui/win32/Form1.h"

#include "update/startup/WindowGeometry.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// What the main window's elements reported, in order.
class RecordedEvents : public Form1Events {
public:
    std::vector<std::string> events;

    void RunUpdate() override { events.push_back("RunUpdate"); }
    void ExitAction() override { events.push_back("ExitAction"); }
    void SettingsClicked() override { events.push_back("SettingsClicked"); }
    void SelectionChanged() override { events.push_back("SelectionChanged"); }
    void LinkClicked() override { events.push_back("LinkClicked"); }
    void LocalUpdateTicked(bool ticked) override { events.push_back(ticked ? "LocalUpdate on" : "LocalUpdate off"); }
    void MovedFilesTicked(bool) override { events.push_back("MovedFiles"); }
    void ScrollListTicked(bool) override { events.push_back("ScrollList"); }
    void HideClicked() override { events.push_back("Hide"); }
    void EndClicked() override { events.push_back("End"); }
    void List1DoubleClicked(int) override { events.push_back("List1"); }
    void List2DoubleClicked(int) override { events.push_back("List2"); }
    void DebugViewOpened() override { events.push_back("DebugViewOpened"); }
    void SessionEnding() override { events.push_back("SessionEnding"); }
    bool SettingsPanelMode() const override { return false; }
    std::string FolderDialogStart(const std::string& home) const override { return home; }
    std::string AccessWord() const override { return "pivolank"; }
};

class Form1Test : public testing::Test {
protected:
    void SetUp() override
    {
        window.Attach(events);
        window.SetProgressRange(0, 100);
        window.AddListLine(Element::lstUpdate, "Update_0012");
        window.SelectListEntry(Element::lstUpdate, 0);
        window.SetVisible(Element::Form1, true);
        ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == window.Handle(); }));
        Settle();
    }

    HWND Child(const char* name) const { return window.Child(name); }

    RecordedEvents events;
    Form1 window;
};

TEST_F(Form1Test, TheWindowIsFoundByItsTitleAndItsElementsLieAtTheirPlacesWithTheirTexts)
{
    EXPECT_EQ(FindWindowW(nullptr, L"Update ORVEX"), window.Handle());
    RECT client;
    GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client.right, Pixels(WindowWidth));
    EXPECT_EQ(client.bottom, Pixels(WindowHeight));
    EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWL_STYLE) & WS_CAPTION, 0) << "no title bar";

    struct Expected {
        const char* name;
        const wchar_t* text;
        const wchar_t* windowClass;
    };
    const Expected elements[] = {
        {"UpdateCaption", L"Update Ventaro", L"Static"},  {"Label1", L"Nr. Update:", L"Static"},
        {"lstUpdate", L"", L"ListBox"},                     {"txtInfo", L"", L"Edit"},
        {"chkCheck1", L"Actualizare locala", L"Button"},    {"ProgressBar1", L"", L"VentaroPanel"},
        {"statUp", L"", L"Static"},                        {"lblUpdate", L"&Update", L"Static"},
        {"cmdCommand3", L"End", L"Button"},                 {"Command1", L"&Update", L"Button"},
        {"Command2", L"&Iesire", L"Button"},                {"txtDebug", L"", L"Edit"},
    };
    for (const Expected& element : elements) {
        HWND child = Child(element.name);
        ASSERT_NE(child, nullptr) << element.name;
        EXPECT_EQ(GetDlgCtrlID(child), Form1ControlId(element.name)) << element.name;
        PixelBox expected = Pixels(Form1PlaceInWindow(element.name));
        RECT place = PlaceInWindow(child, window.Handle());
        EXPECT_EQ((PixelBox {place.left, place.top, place.right - place.left, place.bottom - place.top}), expected)
            << element.name;
        EXPECT_EQ(TextOf(child), element.text) << element.name;
        wchar_t windowClass[64] = {};
        GetClassNameW(child, windowClass, 64);
        EXPECT_EQ(_wcsicmp(windowClass, element.windowClass), 0) << element.name;
    }
    // The bar is the system's, inside its container, across the whole of it.
    HWND bar = FindWindowExW(Child("ProgressBar1"), nullptr, L"msctls_progress32", nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 100);
    window.SetProgressPosition(42);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 42);
}

TEST_F(Form1Test, TheRegionHasTheSkinsHolesAndTakesInTheDebugPanelWhenItOpens)
{
    window.MakeColorKeyWindow();
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(window.Handle(), region), ERROR);
    // The skin's round corner and the strip under the background are see-through; the list
    // area is not.
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, 300, Pixels(WindowHeight) - 1));
    EXPECT_TRUE(PtInRegion(region, 300, 100));
    EXPECT_FALSE(PtInRegion(region, Pixels(WindowWidth) + 50, 100)) << "beyond the normal width";

    // Opened while the window is hidden, as the driver does with the Log setting.
    window.SetVisible(Element::Form1, false);
    window.SetWindowSize(DebugViewWidth, DebugViewHeight);
    window.SetVisible(Element::Picture4, true);
    window.SetVisible(Element::Form1, true);
    ASSERT_NE(GetWindowRgn(window.Handle(), region), ERROR);
    EXPECT_TRUE(PtInRegion(region, Pixels(WindowWidth) + 50, 100)) << "the debug panel";
    EXPECT_FALSE(PtInRegion(region, 300, Pixels(WindowHeight) + 20)) << "below the skin, left of the panel";
    DeleteObject(region);
}

TEST_F(Form1Test, EnterAsTheFirstKeyStartsTheRun)
{
    PressKey(VK_RETURN);
    EXPECT_EQ(events.events, (std::vector<std::string> {"RunUpdate"}));
}

TEST_F(Form1Test, EscThenEnterStartsNothing)
{
    PressKey(VK_ESCAPE);
    PressKey(VK_RETURN);
    EXPECT_EQ(events.events, std::vector<std::string> {});
    EXPECT_EQ(window.Keys().TypedBuffer(), "\x1b\r");
}

TEST_F(Form1Test, TheAccessWordOpensTheDebugViewAfterBackspaceMendedAWrongLetter)
{
    TypeText("pivolanx");
    PressKey(VK_BACK);
    EXPECT_EQ(events.events, std::vector<std::string> {});
    TypeText("k");
    EXPECT_EQ(events.events, (std::vector<std::string> {"DebugViewOpened"}));
    EXPECT_EQ(TextOf(Child("txtDebug")), L"pivolank");
}

TEST_F(Form1Test, TheAccessKeysClickTheTwins)
{
    PressKey('U', VK_MENU);
    PressKey('I', VK_MENU);
    EXPECT_EQ(events.events, (std::vector<std::string> {"RunUpdate", "ExitAction"}));
    // The access key moved the focus to its twin, whose focus frame shows.
    EXPECT_TRUE(window.Faces().FocusFrameShown(FaceButton::Exit));
}

TEST_F(Form1Test, TabGoesFromTheListToTheTwinsAndTheTypedTextAndEnterOnATwinIsItsClickAlone)
{
    SetFocus(Child("lstUpdate"));
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), Child("Command1"));
    EXPECT_TRUE(window.Faces().FocusFrameShown(FaceButton::Update));
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), Child("Command2"));
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), Child("txtDebug"));
    EXPECT_EQ(TextOf(Child("UpdateCaption")), L"Update &Ventaro");
    PressKey(VK_TAB, VK_SHIFT);
    EXPECT_EQ(TextOf(Child("UpdateCaption")), L"Update Ventaro");
    PressKey(VK_RETURN);
    EXPECT_EQ(events.events, (std::vector<std::string> {"ExitAction"}));
}

TEST_F(Form1Test, DisabledUpdateShowsItsFaceAndTakesNoEnter)
{
    window.SetEnabled(Element::Command1, false);
    window.SetFace(Face::imgUpdate, FacePicture::i_dis);
    PressKey(VK_RETURN);
    EXPECT_EQ(events.events, std::vector<std::string> {});
    EXPECT_EQ(window.Faces().Face(FaceButton::Update), ButtonFace::Disabled);
}

TEST_F(Form1Test, TheSystemMenuLosesItsCloseItem)
{
    // The last item goes, which on Windows is Close. Wine appends "About Wine" after Close,
    // so there the Close item stays in the menu; the window refuses the command either way.
    HMENU menu = GetSystemMenu(window.Handle(), FALSE);
    int before = GetMenuItemCount(menu);
    ASSERT_GT(before, 0);
    UINT last = GetMenuItemID(menu, before - 1);
    window.DisableX();
    EXPECT_EQ(GetMenuItemCount(menu), before - 1);
    EXPECT_EQ(GetMenuState(menu, last, MF_BYCOMMAND), static_cast<UINT>(-1));
    if (!UnderWine()) {
        EXPECT_EQ(last, static_cast<UINT>(SC_CLOSE));
    }
    SendMessageW(window.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
}

// The window's first activation hands the focus to the first control of the tab order that
// takes it, as the Linux window does, so that the keys a cashier presses from the start go
// where they go there; during a run that is the typed text, which the window keeps it off.
struct FirstFocusCase {
    const char* name;
    std::vector<Element> hidden;
    std::vector<Element> disabled;
    const char* focused; // nullptr: the window itself
};

class FirstActivation : public testing::TestWithParam<FirstFocusCase> {};

TEST_P(FirstActivation, FocusesTheFirstControlOfTheTabOrder)
{
    RecordedEvents events;
    Form1 window;
    window.Attach(events);
    window.AddListLine(Element::lstUpdate, "Update_0012");
    for (Element element : GetParam().hidden)
        window.SetVisible(element, false);
    for (Element element : GetParam().disabled)
        window.SetEnabled(element, false);
    window.SetVisible(Element::Form1, true);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window.Handle(); }));
    Settle();
    HWND expected = GetParam().focused ? window.Child(GetParam().focused) : window.Handle();
    EXPECT_EQ(GetFocus(), expected);
    EXPECT_EQ(TextOf(window.Child("UpdateCaption")), L"Update Ventaro");
}

const FirstFocusCase FirstFocusCases[] = {
    {"TheOfferedList", {}, {}, "lstUpdate"},
    {"UpdateWithoutTheList", {Element::lstUpdate}, {}, "Command1"},
    {"NoneDuringARun", {}, {Element::lstUpdate, Element::Command1, Element::Command2}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Form1Test, FirstActivation, testing::ValuesIn(FirstFocusCases),
                         [](const testing::TestParamInfo<FirstFocusCase>& info) { return std::string(info.param.name); });

} // namespace
