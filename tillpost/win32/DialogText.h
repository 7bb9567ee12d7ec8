#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The texts of a dialog's controls as the program holds texts: bytes of the ANSI code page.

std::string WindowText(HWND window);

std::string ControlText(HWND dialog, int control);

void SetControlText(HWND dialog, int control, std::string_view text);
