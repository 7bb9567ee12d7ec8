#pragma once

#include <windows.h>

// Moves the dialog, keeping its size and place in the Z-order and without activating it, to
// the centre of the work area of the monitor nearest to the reference window. The monitor
// functions are looked up at run time; without them the primary screen's work area serves.
void CentreOnWorkArea(HWND dialog, HWND reference);
