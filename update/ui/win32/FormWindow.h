#pragma once

#include <windows.h>

// A form's window keeps the form given to CreateWindowEx, so that its window procedure can
// hand each message to it.

// The form of the window a message is for, kept from WM_NCCREATE on; null before that and
// once the form has let go of its window.
void* FormOfWindow(HWND window, UINT message, LPARAM lParam);

// Lets go of the form's window and destroys it: what the window is sent while it goes reaches
// no form that is itself going.
void DestroyFormWindow(HWND window);
