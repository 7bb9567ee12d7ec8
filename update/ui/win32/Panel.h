#pragma once

#include "update/ui/SkinColors.h"
#include "update/ui/Twips.h"

#include <windows.h>

#include <string>

// A child window that holds others: filled with its colour, it hands what its controls tell
// their parent (commands, notifications, colours, owner drawing) and the mouse on to the top
// window, which owns every rule, and shows the hand over a link it holds.
HWND MakePanel(HWND parent, int id, const PixelBox& place, Rgb background);

// The hand pointer over a window: set once, shown while the pointer is over it.
void MarkAsLink(HWND window);

// The brush of a colour, made once and kept for the program's life.
HBRUSH BrushOf(Rgb colour);
COLORREF ColourRef(Rgb colour);

// Centres a top window on the screen's work area.
void CentreOnScreen(HWND window);

// A text for a multi-line edit control, which breaks lines at CR LF alone.
std::string EditText(const std::string& text);
