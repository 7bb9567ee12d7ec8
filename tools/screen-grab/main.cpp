// screen-grab OUT.png [LEFT TOP WIDTH HEIGHT]: writes what the X display shows (all of it, or
// the rectangle) as a PNG, as the screenshots of the documentation are taken. Ends with 3
// when the picture holds a pixel of the skin's see-through magenta, which no window may show.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: screen-grab OUT.png [LEFT TOP WIDTH HEIGHT]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    QPixmap shot = argc == 6 ? screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                                  std::atoi(argv[5]))
                             : screen->grabWindow(0);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "png")) {
        std::fprintf(stderr, "screen-grab: %s could not be written\n", argv[1]);
        return 1;
    }
    QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    long magenta = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            magenta += (line[x] & 0xFFFFFF) == 0xFF00FF;
    }
    if (magenta > 0) {
        std::fprintf(stderr, "screen-grab: %s shows %ld magenta pixels\n", argv[1], magenta);
        return 3;
    }
    return 0;
}
