#include "update/ui/win32/ProgressBar.h"

#include "update/ui/win32/Panel.h"

#include <commctrl.h>
#include <olectl.h>
#include <uxtheme.h>

namespace {

// OLE's translation of a colour, a system colour by its index included; -1 for one that
// cannot be translated.
LPARAM Translated(OleColor colour)
{
    COLORREF translated = 0;
    if (FAILED(OleTranslateColor(colour.value, nullptr, &translated)))
        return -1;
    return static_cast<LPARAM>(translated);
}

void SetEdges(HWND window, LONG_PTR add, LONG_PTR remove)
{
    LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE, (style | add) & ~remove);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

} // namespace

ProgressBar::ProgressBar(HWND parent, int id, const PixelBox& place)
    : container_(MakePanel(parent, id, place, SkinRgb::Panel))
{
    ShowWindow(container_, SW_SHOW);
    MakeInner();
    ApplyRange();
    properties_.Subscribe([this](std::string_view name) { Changed(name); });
}

void ProgressBar::MakeInner()
{
    if (inner_) {
        ShowWindow(inner_, SW_HIDE);
        SetParent(inner_, nullptr);
        DestroyWindow(inner_);
        inner_ = nullptr;
    }
    INITCOMMONCONTROLSEX controls {sizeof(controls), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (properties_.Orientation() == BarOrientation::Vertical)
        style |= PBS_VERTICAL;
    if (properties_.Smooth())
        style |= PBS_SMOOTH;
    RECT inside;
    GetClientRect(container_, &inside);
    inner_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", style, 0, 0, inside.right, inside.bottom, container_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (!inner_)
        return;
    SetWindowTheme(inner_, L"", L"");
    SendMessageW(inner_, PBM_SETPOS, static_cast<WPARAM>(properties_.Position()), 0);
}

void ProgressBar::ApplyRange()
{
    if (!inner_)
        return;
    SendMessageW(inner_, PBM_SETRANGE32, static_cast<WPARAM>(properties_.Min()), properties_.Max());
    auto upper = static_cast<std::int32_t>(SendMessageW(inner_, PBM_GETRANGE, FALSE, 0));
    auto lower = static_cast<std::int32_t>(SendMessageW(inner_, PBM_GETRANGE, TRUE, 0));
    if (upper == properties_.Max() && lower == properties_.Min())
        return;
    // Common controls before 4.70 know the 16-bit range only.
    SendMessageW(inner_, PBM_SETRANGE, 0, MAKELPARAM(properties_.Min() & 0xffff, properties_.Max() & 0xffff));
}

void ProgressBar::ApplyBorder()
{
    BarBorder border = properties_.BorderStyle();
    LONG_PTR outerAdd = border == BarBorder::Sunken ? WS_EX_CLIENTEDGE : 0;
    LONG_PTR innerAdd = border == BarBorder::Thin ? WS_EX_STATICEDGE : 0;
    if (inner_)
        SetEdges(inner_, innerAdd, WS_EX_STATICEDGE & ~innerAdd);
    SetEdges(container_, outerAdd, WS_EX_CLIENTEDGE & ~outerAdd);
    if (inner_) {
        RECT inside;
        GetClientRect(container_, &inside);
        MoveWindow(inner_, 0, 0, inside.right, inside.bottom, TRUE);
    }
}

void ProgressBar::ApplyColour(UINT message, OleColor colour)
{
    if (inner_)
        SendMessageW(inner_, message, 0, Translated(colour));
}

void ProgressBar::Changed(std::string_view name)
{
    if (name == BarProperty::Min || name == BarProperty::Max) {
        ApplyRange();
    } else if (name == BarProperty::Position) {
        if (inner_)
            SendMessageW(inner_, PBM_SETPOS, static_cast<WPARAM>(properties_.Position()), 0);
    } else if (name == BarProperty::Step) {
        if (inner_)
            SendMessageW(inner_, PBM_SETSTEP, static_cast<WPARAM>(properties_.Step()), 0);
    } else if (name == BarProperty::ForeColor) {
        ApplyColour(PBM_SETBARCOLOR, properties_.ForeColor());
    } else if (name == BarProperty::BackColor) {
        ApplyColour(PBM_SETBKCOLOR, properties_.BackColor());
    } else if (name == BarProperty::BorderStyle) {
        ApplyBorder();
    } else if (name == BarProperty::Orientation || name == BarProperty::Smooth) {
        // A new bar, given again everything the old one showed.
        MakeInner();
        ApplyRange();
        ApplyBorder();
        ApplyColour(PBM_SETBKCOLOR, properties_.BackColor());
        ApplyColour(PBM_SETBARCOLOR, properties_.ForeColor());
    }
}
