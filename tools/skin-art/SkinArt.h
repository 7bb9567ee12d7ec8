#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

// One picture of the updater's skin: its name in the resources and its size in pixels.
struct SkinArtPicture {
    QString name;
    QSize size;
};

// Every picture of the skin, in the order they are written.
const std::vector<SkinArtPicture>& SkinArtPictures();

// The picture drawn at scale (1 or 2) times its size.
QImage DrawSkinPicture(const QString& name, int scale);
