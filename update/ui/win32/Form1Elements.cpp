// The elements of the main window as child windows, in the order of the window's table: the
// pictures, frame lines and button faces are drawn by the window itself and have none.

#include "update/ui/win32/Form1.h"

#include "update/ui/WindowLayout.h"
#include "update/ui/win32/Panel.h"

#include "platform/win32/WideText.h"

#include <commctrl.h>

namespace {

enum class Kind { Drawn, Panel, Label, Link, List, Details, CheckBox, Button, TypedText, Bar };

struct KindOf {
    std::string_view name;
    Kind kind;
};

constexpr KindOf Kinds[] = {
    {"UpdateCaption", Kind::Label}, {"Label1", Kind::Label},      {"Label2", Kind::Label},
    {"Picture2", Kind::Panel},      {"lstUpdate", Kind::List},    {"Picture3", Kind::Panel},
    {"txtInfo", Kind::Details},     {"Picture1", Kind::Panel},    {"Label3", Kind::Label},
    {"lblLink", Kind::Link},        {"cntSettings", Kind::Panel}, {"chkCheck1", Kind::CheckBox},
    {"lblPath", Kind::Label},       {"ProgressBar1", Kind::Bar},  {"lblStep", Kind::Label},
    {"statUp", Kind::Label},        {"Label5", Kind::Label},      {"lblUpdate", Kind::Label},
    {"Label4", Kind::Label},        {"Picture4", Kind::Panel},    {"lblDebugger", Kind::Label},
    {"lblUpdateVersion", Kind::Label}, {"List1", Kind::List},     {"chkArray", Kind::CheckBox},
    {"chkScrollList", Kind::CheckBox}, {"cmdCommand6", Kind::Button}, {"cmdCommand3", Kind::Button},
    {"List2", Kind::List},          {"Frame1", Kind::Panel},      {"Command1", Kind::Button},
    {"Command2", Kind::Button},     {"txtDebug", Kind::TypedText},
};

Kind KindOfElement(std::string_view name)
{
    for (const KindOf& kind : Kinds)
        if (kind.name == name)
            return kind.kind;
    return Kind::Drawn;
}

Rgb PanelColour(std::string_view name)
{
    if (name == "Picture3")
        return SkinRgb::Line;
    if (name == "Picture4")
        return SkinRgb::Panel;
    if (name == "Frame1")
        return SkinRgb::Key;
    return SkinRgb::List;
}

// Shown from the start: the others are shown by the logic.
bool HiddenAtStart(std::string_view name)
{
    for (std::string_view hidden : {"Picture1", "cntSettings", "Picture4", "List1", "List2"})
        if (hidden == name)
            return true;
    return false;
}

} // namespace

int Form1ControlId(std::string_view name)
{
    int row = 0;
    for (const LaidElement& element : Form1Elements()) {
        if (element.name == name)
            return 100 + row;
        ++row;
    }
    return 0;
}

HWND Form1::MakeChild(std::string_view name, const wchar_t* windowClass, DWORD style)
{
    const LaidElement& laid = Form1Element(name);
    HWND parent = laid.container.empty() ? window_ : Child(laid.container);
    PixelBox place = Pixels(laid.place);
    HWND child = CreateWindowExW(0, windowClass, WideOfText(laid.text).c_str(), WS_CHILD | WS_CLIPSIBLINGS | style,
                                 place.left, place.top, place.width, place.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(Form1ControlId(name))),
                                 GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(name)), FALSE);
    children_.emplace(std::string(name), child);
    return child;
}

void Form1::BuildElements()
{
    for (const LaidElement& laid : Form1Elements()) {
        std::string_view name = laid.name;
        DWORD shown = HiddenAtStart(name) ? 0 : WS_VISIBLE;
        switch (KindOfElement(name)) {
        case Kind::Drawn:
            break;
        case Kind::Panel: {
            HWND parent = laid.container.empty() ? window_ : Child(laid.container);
            HWND panel = MakePanel(parent, Form1ControlId(name), Pixels(laid.place), PanelColour(name));
            children_.emplace(std::string(name), panel);
            if (shown)
                ShowWindow(panel, SW_SHOWNA);
            break;
        }
        case Kind::Label:
            // Owner-drawn: the skin shows through behind the text.
            MakeChild(name, L"STATIC", SS_OWNERDRAW | shown);
            break;
        case Kind::Link:
            MarkAsLink(MakeChild(name, L"STATIC", SS_OWNERDRAW | SS_NOTIFY | shown));
            break;
        case Kind::List:
            MakeChild(name, L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP | shown);
            break;
        case Kind::Details:
            MakeChild(name, L"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | shown);
            break;
        case Kind::CheckBox:
            MakeChild(name, L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP | shown);
            break;
        case Kind::Button:
            MakeChild(name, L"BUTTON", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP | shown);
            break;
        case Kind::TypedText:
            MakeChild(name, L"EDIT", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP | shown);
            break;
        case Kind::Bar: {
            progress_ = std::make_unique<ProgressBar>(window_, Form1ControlId(name), Pixels(laid.place));
            children_.emplace(std::string(name), progress_->Container());
            // As the window keeps the bar: no border, smooth, its colours, from 1 (the driver
            // sets 0).
            progress_->Properties().LoadProperties({
                {"BorderStyle", std::int32_t {0}},
                {"Smooth", true},
                {"ForeColor", OleColor::Rgb(70, 153, 255)},
                {"BackColor", OleColor::Rgb(191, 219, 255)},
                {"Min", std::int32_t {1}},
            });
            break;
        }
        }
    }
    SendMessageW(Child("chkScrollList"), BM_SETCHECK, BST_CHECKED, 0);
}
