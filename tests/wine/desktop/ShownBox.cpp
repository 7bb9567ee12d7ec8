/*
 * Watches for a message box from a second thread while the thread that opens it is held up inside
 * the call. The watcher polls by dialog class and caption, copies what the box shows into a
 * ShownBox and then presses OK, which lets the opener go on. The caller starts the watch first,
 * opens the box and then takes the result from the future.
 */
#include "ShownBox.h"

#include <chrono>
#include <thread>

namespace {

// The control of a message box's text.
constexpr int TextControl = 0xFFFF;

// The icon is the one static control showing an icon (Windows and Wine number it apart).
HICON IconOf(HWND box)
{
    HICON icon = nullptr;
    EnumChildWindows(
        box,
        [](HWND control, LPARAM found) -> BOOL {
            wchar_t kind[16] = {};
            GetClassNameW(control, kind, 16);
            // The low style bits hold the kind of static control, so they are masked before
            // comparing; the text is a Static too and is passed over.
            if (lstrcmpiW(kind, L"Static") != 0 || (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
                return TRUE;
            *reinterpret_cast<HICON*>(found) = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&icon));
    return icon;
}

ShownBox Read(HWND box, HWND owner)
{
    ShownBox shown;
    shown.found = true;
    wchar_t text[512] = {};
    GetDlgItemTextW(box, TextControl, text, 512);
    shown.text = text;
    shown.icon = IconOf(box);
    shown.onlyOk = GetDlgItem(box, IDOK) && !GetDlgItem(box, IDCANCEL) && !GetDlgItem(box, IDYES) &&
                   !GetDlgItem(box, IDNO);

    // Only meaningful while the box is still open, as closing it enables the owner again.
    shown.ownerDisabled = owner && !IsWindowEnabled(owner);
    return shown;
}

} // namespace

std::future<ShownBox> PressOkWhenShown(std::wstring caption, HWND owner)
{
    // The caption is captured by value because the thread outlives this call.
    return std::async(std::launch::async, [caption, owner] {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            HWND box = FindWindowW(L"#32770", caption.c_str());
            if (box && IsWindowVisible(box)) {
                ShownBox shown = Read(box, owner);
                // Posted only after Read, as the box and its controls are gone once OK is handled.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return shown;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return ShownBox{};
    });
}
