// window_texts.exe TITLE: what a program outside reads of a top-level window of the same
// Wine prefix (or Windows session) by its exact title, for driving the updater from outside:
// one line per child window, in the order of the window's tree,
//   ID<TAB>CLASS<TAB>VISIBLE<TAB>LEFT,TOP,WIDTH,HEIGHT<TAB>TEXT
// the place in the top window's client area, visible 1 or 0; then for each list box one line
//   ID<TAB>line<TAB>INDEX<TAB>SELECTED<TAB>TEXT
// per line. Texts in UTF-8, line breaks in them as "\n". Exit code 1 when no window has the
// title, 2 for a wrong command line.
#include "ui/win32/WindowDriver.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& wide)
{
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
    std::string shown;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            shown += "\\n";
        else
            shown += c;
    }
    return shown;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

struct Walk {
    HWND top;
    std::vector<HWND> lists;
};

BOOL CALLBACK Child(HWND child, LPARAM context)
{
    Walk& walk = *reinterpret_cast<Walk*>(context);
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, walk.top, reinterpret_cast<POINT*>(&place), 2);
    std::wstring type = ClassOf(child);
    std::printf("%d\t%s\t%d\t%ld,%ld,%ld,%ld\t%s\n", GetDlgCtrlID(child), Utf8(type).c_str(),
                IsWindowVisible(child) ? 1 : 0, place.left, place.top, place.right - place.left,
                place.bottom - place.top, Utf8(TextOf(child)).c_str());
    if (CompareStringOrdinal(type.c_str(), -1, L"ListBox", -1, TRUE) == CSTR_EQUAL)
        walk.lists.push_back(child);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_texts TITLE\n");
        return 2;
    }
    HWND top = FindWindowW(nullptr, argv[1]);
    if (!top)
        return 1;
    Walk walk {top, {}};
    EnumChildWindows(top, Child, reinterpret_cast<LPARAM>(&walk));
    for (HWND list : walk.lists) {
        auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        auto selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
        for (int index = 0; index < count; ++index) {
            auto length = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
            std::wstring line(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.data()));
            line.resize(static_cast<size_t>(std::max(length, 0)));
            std::printf("%d\tline\t%d\t%d\t%s\n", GetDlgCtrlID(list), index, index == selected ? 1 : 0,
                        Utf8(line).c_str());
        }
    }
    return 0;
}
