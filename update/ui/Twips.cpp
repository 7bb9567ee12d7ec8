#include "update/ui/Twips.h"

#include <cmath>

int Pixels(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

PixelBox Pixels(const TwipsBox& box)
{
    return {Pixels(box.left), Pixels(box.top), Pixels(box.width), Pixels(box.height)};
}
