// skin-art FOLDER [MOCK.png [SCALE]]: draws the updater's skin pictures into FOLDER, each at
// 1x and 2x, and, when asked, a mock of the main window put together from them (at 1x, or 2x). Run by hand when
// the art changes; the pictures it writes are kept in the sources.

#include "SkinArt.h"
#include "SkinMock.h"

#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace {

bool Write(const QImage& image, const QString& file)
{
    QImageWriter writer(file, "png");
    writer.setQuality(0); // the strongest compression
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "skin-art: %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: skin-art FOLDER [MOCK.png [SCALE]]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QString folder = QString::fromLocal8Bit(argv[1]);
    bool written = true;
    for (const SkinArtPicture& picture : SkinArtPictures()) {
        written = Write(DrawSkinPicture(picture.name, 1), folder + "/" + picture.name + ".png") && written;
        written = Write(DrawSkinPicture(picture.name, 2), folder + "/" + picture.name + "@2x.png") && written;
    }
    if (argc >= 3) {
        int scale = argc == 4 && QByteArray(argv[3]) == "2" ? 2 : 1;
        written = Write(DrawSkinMock(folder, scale), QString::fromLocal8Bit(argv[2])) && written;
    }
    return written ? 0 : 1;
}
