#include "update/ui/win32/Panel.h"

#include <map>
#include <tuple>

namespace {

constexpr const wchar_t* PanelClass = L"VentaroPanel";
constexpr const wchar_t* LinkProperty = L"VentaroLink";
constexpr const wchar_t* ColourProperty = L"VentaroPanelColour";

bool ShowsHand(HWND window)
{
    return window && GetPropW(window, LinkProperty) != nullptr;
}

LRESULT CALLBACK PanelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND root = GetAncestor(panel, GA_ROOT);
    switch (message) {
    case WM_ERASEBKGND: {
        RECT area;
        GetClientRect(panel, &area);
        auto colour = reinterpret_cast<HBRUSH>(GetPropW(panel, ColourProperty));
        FillRect(reinterpret_cast<HDC>(wParam), &area, colour);
        return 1;
    }
    case WM_SETCURSOR:
        if (ShowsHand(reinterpret_cast<HWND>(wParam))) {
            // The hand, as the system's own link pointer (IDC_HAND).
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));
            return TRUE;
        }
        break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        return SendMessageW(root, message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // In the top window's coordinates.
        POINT point {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        MapWindowPoints(panel, root, &point, 1);
        return SendMessageW(root, message, wParam, MAKELPARAM(point.x, point.y));
    }
    case WM_NCDESTROY:
        RemovePropW(panel, ColourProperty);
        break;
    default:
        break;
    }
    return DefWindowProcW(panel, message, wParam, lParam);
}

void RegisterPanel()
{
    static const bool registered = [] {
        WNDCLASSW panel {};
        panel.lpfnWndProc = PanelProcedure;
        panel.hInstance = GetModuleHandleW(nullptr);
        panel.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        panel.lpszClassName = PanelClass;
        return RegisterClassW(&panel) != 0;
    }();
    (void)registered;
}

} // namespace

COLORREF ColourRef(Rgb colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

HBRUSH BrushOf(Rgb colour)
{
    static std::map<std::tuple<int, int, int>, HBRUSH> brushes;
    auto key = std::make_tuple(colour.red, colour.green, colour.blue);
    auto found = brushes.find(key);
    if (found == brushes.end())
        found = brushes.emplace(key, CreateSolidBrush(ColourRef(colour))).first;
    return found->second;
}

HWND MakePanel(HWND parent, int id, const PixelBox& place, Rgb background)
{
    RegisterPanel();
    // Its controls take part in the tab order and the access keys of the window.
    HWND panel = CreateWindowExW(WS_EX_CONTROLPARENT, PanelClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                 place.left, place.top, place.width, place.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SetPropW(panel, ColourProperty, BrushOf(background));
    return panel;
}

void MarkAsLink(HWND window)
{
    SetPropW(window, LinkProperty, reinterpret_cast<HANDLE>(1));
}

void CentreOnScreen(HWND window)
{
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT own;
    GetWindowRect(window, &own);
    SetWindowPos(window, nullptr, work.left + (work.right - work.left - (own.right - own.left)) / 2,
                 work.top + (work.bottom - work.top - (own.bottom - own.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string EditText(const std::string& text)
{
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            lines += '\r';
        lines += text[i];
    }
    return lines;
}
