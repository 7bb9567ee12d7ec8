#pragma once

#include "update/ui/SkinColors.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A picture as 32-bit pixels, blue, green, red and alpha from the lowest byte, the colours
// premultiplied by the alpha, rows from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Bitmap() = default;
    Bitmap(int width, int height, Rgb fill);
    Rgb At(int x, int y) const;
};

// A skin picture by its name ("ImgMain", "i_n" ...), decoded from the PNG the program carries
// as a resource of that name. A picture the program does not carry is empty.
const Bitmap& SkinBitmap(std::string_view name);

// Draws picture over target with its top left at x, y, blended by its alpha; what lies outside
// the target is cut off.
void DrawOver(Bitmap& target, const Bitmap& picture, int x, int y);
// Paints the part of picture from (fromX, fromY), width by height, at (x, y) of a device
// context.
void PaintBitmap(void* context, int x, int y, const Bitmap& picture, int fromX, int fromY, int width, int height);

// Fills a rectangle, or draws its one-pixel outline.
void FillBox(Bitmap& target, int left, int top, int width, int height, Rgb colour);
void OutlineBox(Bitmap& target, int left, int top, int width, int height, Rgb colour);
