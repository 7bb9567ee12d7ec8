#pragma once

#include "update/ui/SkinColors.h"

#include <QBitmap>
#include <QColor>

class QImage;
class QWidget;

// The see-through colour of the skinned window (the rule is IsColorKey's).
inline constexpr QRgb ColorKey = qRgb(SkinRgb::Key.red, SkinRgb::Key.green, SkinRgb::Key.blue);

// A one-bit mask of an image: set on every pixel but those of exactly the colour key, so the
// edges stay hard (a pixel of almost magenta is kept, as the skin draws none).
QBitmap ColorKeyMask(const QImage& composed);

// Makes window frameless and see-through wherever it shows the colour key. The mask is taken
// from what the window draws now (its background and the panels shown), so the window calls
// this again after every change of its size or of the panels shown.
void MakeColorKeyWindow(QWidget& window);
