#pragma once

#include "update/ui/OleColor.h"

#include <QColor>
#include <QPalette>

// The saved colours drawn with the desktop's palette: a system colour follows the palette
// role that stands for it, so the bar changes with the desktop's colours as it did with the
// system's. A colour that cannot be translated is drawn as the fallback role.
QColor PaletteColor(OleColor color, const QPalette& palette, QPalette::ColorRole fallback);
