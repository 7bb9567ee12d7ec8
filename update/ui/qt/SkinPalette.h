#pragma once

#include "update/ui/SkinColors.h"

#include <QColor>

// The skin's colours as Qt draws them.
namespace SkinColor {
inline QColor Of(Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}
inline const QColor Key = Of(SkinRgb::Key);
inline const QColor Ink = Of(SkinRgb::Ink);
inline const QColor Line = Of(SkinRgb::Line);
inline const QColor List = Of(SkinRgb::List);
inline const QColor Panel = Of(SkinRgb::Panel);
inline const QColor Bar = Of(SkinRgb::Bar);
inline const QColor Focus = Of(SkinRgb::Focus);
inline const QColor DisabledInk = Of(SkinRgb::DisabledInk);
inline const QColor Link = Of(SkinRgb::Link);
} // namespace SkinColor
