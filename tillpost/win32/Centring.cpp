#include "tillpost/win32/Centring.h"

namespace {

using MonitorFromWindowFunction = HMONITOR(WINAPI*)(HWND, DWORD);
using GetMonitorInfoFunction = BOOL(WINAPI*)(HMONITOR, LPMONITORINFO);

template <typename Function>
Function UserFunction(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

RECT WorkAreaNear(HWND reference)
{
    RECT area{};
    auto monitorFromWindow = UserFunction<MonitorFromWindowFunction>("MonitorFromWindow");
    auto getMonitorInfo = UserFunction<GetMonitorInfoFunction>("GetMonitorInfoW");
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (monitorFromWindow && getMonitorInfo &&
        getMonitorInfo(monitorFromWindow(reference, MONITOR_DEFAULTTONEAREST), &monitor))
        return monitor.rcWork;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

} // namespace

void CentreOnWorkArea(HWND dialog, HWND reference)
{
    RECT area = WorkAreaNear(reference);
    RECT frame{};
    GetWindowRect(dialog, &frame);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
