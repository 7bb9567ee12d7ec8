#pragma once

#include <QColor>

// The colours of the skin: the window's own (text, lines, list and panel) and the shades drawn
// around them.
namespace SkinColor {
inline const QColor Key(255, 0, 255);
inline const QColor Ink(0, 34, 83);
inline const QColor Line(97, 134, 183);
inline const QColor List(218, 233, 252);
inline const QColor Panel(191, 219, 255);
inline const QColor Bar(70, 153, 255);
inline const QColor Focus(0, 102, 204);
// The caption of a disabled button, and the links.
inline const QColor DisabledInk(140, 150, 165);
inline const QColor Link(0, 72, 204);
} // namespace SkinColor
