#include "platform/DesktopMessage.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <cstdio>
#include <string>

// Programs of a person's session have a window station that is shown on a screen. Services
// have one that is not, where a box would wait for a click that nobody can give.
bool DesktopPresent()
{
    USEROBJECTFLAGS flags{};
    HWINSTA station = GetProcessWindowStation();
    return station && GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
           (flags.dwFlags & WSF_VISIBLE) != 0;
}

DesktopMessageShown ShowDesktopMessage(MessageIcon icon, std::string_view caption, std::string_view text)
{
    std::string line = std::string(caption) + ": " + std::string(text) + "\n";
    std::fputs(line.c_str(), stderr);
    if (!DesktopPresent())
        return DesktopMessageShown::ErrorStreamOnly;
    // Modal to the caller's active window; without one, to the caller's whole thread.
    HWND owner = GetActiveWindow();
    UINT style = MB_OK | MB_SETFOREGROUND | MB_TOPMOST | (owner ? 0 : MB_TASKMODAL) |
                 (icon == MessageIcon::Error ? MB_ICONERROR : MB_ICONEXCLAMATION);
    int pressed = MessageBoxW(owner, WideOfText(text).c_str(), WideOfText(caption).c_str(), style);
    return pressed != 0 ? DesktopMessageShown::Dialog : DesktopMessageShown::DialogFailed;
}
