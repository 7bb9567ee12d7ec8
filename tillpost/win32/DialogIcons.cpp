#include "tillpost/win32/DialogIcons.h"

#include "tillpost/win32/Resources.h"

#include <initializer_list>
#include <tuple>

void SetProgramIcons(HWND dialog)
{
    HINSTANCE program = GetModuleHandleW(nullptr);
    for (auto [which, width, height] : {std::tuple{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
        HANDLE icon = LoadImageW(program, MAKEINTRESOURCEW(IDI_TILLPOST), IMAGE_ICON, GetSystemMetrics(width),
                                 GetSystemMetrics(height), LR_SHARED);
        SendMessageW(dialog, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }
}
