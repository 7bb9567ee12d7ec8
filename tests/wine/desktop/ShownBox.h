#pragma once

#include <windows.h>

#include <future>
#include <string>

// A message box as another thread finds it on the desktop, once it shows.
struct ShownBox {
    bool found = false;
    std::wstring text;
    HICON icon = nullptr;
    bool onlyOk = false;  // an OK button and no other
    bool ownerDisabled = false; // the window it is modal to takes no input meanwhile
};

// Waits up to ten seconds for a message box of that caption, notes what it shows and
// presses its OK button.
std::future<ShownBox> PressOkWhenShown(std::wstring caption, HWND owner = nullptr);
