#pragma once

#include <QImage>
#include <QString>

// A picture of the whole main window put together from the skin pictures in folder, at
// the elements' places, over a backdrop that shows through the colour key; below it every
// face in each of its states. It shows how the art looks before any window is built.
QImage DrawSkinMock(const QString& folder, int scale);
