#pragma once

// Window geometry is given in twips, 15 to a pixel at 96 dots per inch; each toolkit scales
// the pixels on screens of other densities.
struct TwipsBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct PixelBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelBox&) const = default;
};

// Rounded to the nearest pixel.
int Pixels(int twips);
PixelBox Pixels(const TwipsBox& box);
