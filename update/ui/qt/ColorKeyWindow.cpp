#include "update/ui/qt/ColorKeyWindow.h"

#include "update/ui/qt/WindowFlags.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

QBitmap ColorKeyMask(const QImage& composed)
{
    return QBitmap::fromImage(
        composed.convertToFormat(QImage::Format_ARGB32).createMaskFromColor(ColorKey, Qt::MaskInColor));
}

void MakeColorKeyWindow(QWidget& window)
{
    SetWindowFlags(window, window.windowFlags() | Qt::FramelessWindowHint);
    // A grab paints only inside the mask held; the whole window must be drawn to be measured.
    window.clearMask();
    QImage composed = window.grab().toImage();
    // The grab is in device pixels, the mask in the window's own.
    if (composed.size() != window.size())
        composed = composed.scaled(window.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    window.setMask(ColorKeyMask(composed));
}
