#pragma once

#include <windows.h>

// Gives the dialog the program's icon, big and small.
void SetProgramIcons(HWND dialog);
