#include "update/ui/qt/Twips.h"

QRect PixelRect(const TwipsBox& box)
{
    PixelBox pixels = Pixels(box);
    return QRect(pixels.left, pixels.top, pixels.width, pixels.height);
}

QRect TwipsRect(int left, int top, int width, int height)
{
    return PixelRect({left, top, width, height});
}
