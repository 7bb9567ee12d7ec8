#pragma once

#include "update/ui/SkinFaces.h"
#include "update/ui/Twips.h"

#include <span>
#include <string_view>

// Where the elements of the updater's windows lie and what they read when made, for every
// toolkit: each element by its name, its container ("" for the window itself), its place in
// twips within that container and its design text. The tables are in the order the elements
// lie on one another, the lowest first.

// The size of an element's text: the ordinary one, the narrow places (the link caption, the
// check boxes, the debug panel's buttons) and the captions of the status lines and buttons.
enum class TextSize { Normal, Small, Caption };
// The font is given in pixels, so the texts keep to the places given in twips on a screen of
// any density.
inline constexpr const char* FontFamily = "Liberation Sans";
int TextPixels(TextSize size);

struct LaidElement {
    std::string_view name;
    std::string_view container;
    TwipsBox place;
    std::string_view text;
    TextSize textSize = TextSize::Normal;
};

// The main window's elements, from the background up; Frame1 and what it holds lie below the
// window's bottom edge.
std::span<const LaidElement> Form1Elements();
// The information window's elements.
std::span<const LaidElement> Form2Elements();

// The element of that name; the window's own size for an unknown one is never asked for, so
// an unknown name is a fault of the caller, reported by an exception.
const LaidElement& Form1Element(std::string_view name);
const LaidElement& Form2Element(std::string_view name);

// The place of an element within the window, its containers' places added.
TwipsBox Form1PlaceInWindow(std::string_view name);

// The elements that drag the main window, by the faces a move over them resets.
struct DragElement {
    std::string_view name;
    DragArea area;
};
std::span<const DragElement> Form1DragAreas();

// Tab goes round the list, the two twins and the typed text; the settings and the debug panel
// follow while they are shown. The details take the focus only from the mouse.
std::span<const std::string_view> Form1TabOrder();

// The picture each face shows: "i_n", "i_o", "i_d", "i_dis"; "min_n" ... "close_d".
std::string_view PictureOf(ButtonFace face);
std::string_view MinimizePicture(TitleFace face);
std::string_view ClosePicture(TitleFace face);

// The information window's client area, in twips.
inline constexpr int Form2Width = 10665;
inline constexpr int Form2Height = 6495;
