#pragma once

#include "barmark/DrawingSurface.h"

#include <string_view>

// The frames the export draws the two symbologies in.
inline constexpr int Ean13Width = 210;
inline constexpr int Ean8Width = 145;
inline constexpr int EanHeight = 100;

// Draws a 12-character code as EAN-13, its check digit added, with the digits underneath.
void RenderEan13(DrawingSurface& surface, std::u16string_view code, int width, int height);

// Draws an 8-character code as EAN-8, trimmed, with the whole text in one line underneath.
void RenderEan8(DrawingSurface& surface, std::u16string_view code, int width, int height);
