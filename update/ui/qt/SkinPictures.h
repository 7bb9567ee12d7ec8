#pragma once

#include <QPixmap>
#include <QString>

// The skin's pictures ("ImgMain", "i_n", "close_o", "exp", ...) from the program's resources,
// drawn for the screen they are shown on: the twice-as-fine picture where the screen has
// more than one device pixel per pixel. A null pixmap for a name the skin does not have.
QPixmap SkinPicture(const QString& name, qreal devicePixelRatio = 1.0);
