#pragma once

#include <QRect>

// Window geometry is given in twips, 15 to a pixel at 96 dots per inch; Qt scales the pixels
// on screens of other densities. Rounded to the nearest pixel.
int Pixels(int twips);
QRect TwipsRect(int left, int top, int width, int height);
