#pragma once

#include "update/ui/Twips.h"

#include <QRect>

// Places in twips as Qt's pixels; Qt scales them on screens of other densities.
QRect PixelRect(const TwipsBox& box);
QRect TwipsRect(int left, int top, int width, int height);
