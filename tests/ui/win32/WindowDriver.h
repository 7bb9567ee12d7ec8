#pragma once

#include "update/ui/win32/MessageLoop.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

// Drives the windows of the test as a user would: real keys through the system's input, the
// messages pumped until a condition holds (bounded: false when it did not come in time).

inline bool PumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        PumpWaitingMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Lets the messages waiting now be handled.
inline void Settle()
{
    for (int round = 0; round < 20; ++round) {
        PumpWaitingMessages();
        Sleep(5);
    }
}

// A key pressed and let go, with Alt or Shift held when asked.
inline void PressKey(WORD key, WORD held = 0)
{
    INPUT inputs[4] {};
    int count = 0;
    auto add = [&](WORD virtualKey, bool up) {
        inputs[count].type = INPUT_KEYBOARD;
        inputs[count].ki.wVk = virtualKey;
        inputs[count].ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
        inputs[count].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++count;
    };
    if (held)
        add(held, false);
    add(key, false);
    add(key, true);
    if (held)
        add(held, true);
    SendInput(static_cast<UINT>(count), inputs, sizeof(INPUT));
    Settle();
}

inline void TypeText(const std::string& letters)
{
    for (char letter : letters)
        PressKey(static_cast<WORD>(VkKeyScanW(static_cast<wchar_t>(letter)) & 0xff));
}

inline std::wstring TextOf(HWND window)
{
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// A place of a child in its top window's client area.
inline RECT PlaceInWindow(HWND child, HWND top)
{
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Wine tells itself by an export of its ntdll that Windows has not.
inline bool UnderWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
