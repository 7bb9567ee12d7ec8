#include "SkinMock.h"

#include "update/ui/qt/SkinPalette.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace {

// Places of the window's elements are given in twips, 15 to a pixel.
int Px(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

QRect Twips(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

class Mock {
public:
    Mock(QPainter& painter, const QString& folder, int scale)
        : painter_(painter)
        , folder_(folder)
        , scale_(scale)
    {
    }

    QImage Picture(const QString& name) const
    {
        QString file = folder_ + "/" + name + (scale_ > 1 ? "@2x.png" : ".png");
        QImage image(file);
        image.setDevicePixelRatio(scale_);
        return image;
    }

    void Place(const QString& name, QPoint at) { painter_.drawImage(at, Picture(name)); }

    void Text(const QRect& area, const QString& text, const QColor& colour, int pixels, int flags = Qt::AlignLeft | Qt::AlignTop, bool underline = false)
    {
        QFont font("DejaVu Sans");
        font.setPixelSize(pixels);
        font.setUnderline(underline);
        painter_.setFont(font);
        painter_.setPen(colour);
        painter_.drawText(area, flags, text);
    }

    // The background with its colour key let through to the backdrop.
    void Background(QPoint at)
    {
        QImage background = Picture("ImgMain").convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < background.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(background.scanLine(y));
            for (int x = 0; x < background.width(); ++x) {
                if (line[x] == SkinColor::Key.rgb())
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
        painter_.drawImage(at, background);
    }

    void Button(const QString& face, const QString& caption, QPoint at, bool focus)
    {
        Place(face, at);
        if (focus)
            Place("focus", at);
        QColor ink = face == "i_dis" ? SkinColor::DisabledInk : SkinColor::Ink;
        Text(QRect(at, QSize(79, 25)), caption, ink, 12, Qt::AlignCenter);
    }

    void Window()
    {
        Background({0, 0});
        Place("Image1", Twips(90, 120, 240, 240).topLeft());
        Text(Twips(390, 150, 3000, 195), "Update Ventaro [ Dezarhivez 100% ]", SkinColor::Ink, 11);
        Place("min_n", Twips(8650, 90, 330, 315).topLeft());
        Place("close_o", Twips(8980, 90, 330, 315).topLeft());
        Place("imgSettings", Twips(9000, 480, 270, 270).topLeft());
        Text(Twips(150, 570, 975, 285), "Nr. Update:", SkinColor::Ink, 11);
        Text(Twips(3180, 570, 1845, 285), "Detalii Update:", SkinColor::Ink, 11);

        painter_.setPen(SkinColor::Line);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(Twips(120, 810, 9135, 2775).adjusted(0, 0, -1, -1));
        QRect list = Twips(150, 840, 9075, 2715);
        painter_.fillRect(list, SkinColor::List);
        painter_.fillRect(QRect(list.left() + Px(3030), list.top() - Px(120), 1, Px(3045)).intersected(list), SkinColor::Line);
        painter_.fillRect(QRect(list.left(), list.top(), Px(3000), 16), QColor(0, 120, 215));
        Text(QRect(list.left() + 3, list.top() + 1, 190, 16), "Update_0012", Qt::white, 12);
        Text(QRect(list.left() + 3, list.top() + 17, 190, 16), "Update_0013", Qt::black, 12);
        Text(QRect(list.left() + Px(3060) + 4, list.top() + 2, Px(6015) - 8, Px(2475)),
             "Corectii la raportul Z,\nimprimanta fiscala noua,\nmodul de stoc actualizat.", Qt::black, 12);
        Text(QRect(list.left() + Px(3030) + Px(60), list.top() + Px(2460) + Px(30), Px(1425), 16), "Mai multe detalii pe:", SkinColor::Ink, 10);
        Text(QRect(list.left() + Px(3030) + Px(1530), list.top() + Px(2460) + Px(30), Px(4305), 16), "www.ventaro.ro/update,12", Qt::blue, 10);

        painter_.setPen(SkinColor::Line);
        painter_.drawRect(Twips(120, 3750, 9135, 255).adjusted(0, 0, -1, -1));
        QRect bar = Twips(135, 3765, 9105, 225);
        painter_.fillRect(bar, SkinColor::Panel);
        painter_.fillRect(QRect(bar.topLeft(), QSize(bar.width() / 2, bar.height())), SkinColor::Bar);

        Text(Twips(120, 4080, 7875, 225), "Total 1 din 2", SkinColor::Ink, 12);
        Text(Twips(120, 4350, 7875, 225), "Dezarhivez update ...", SkinColor::Ink, 12);
        Text(Twips(120, 4620, 7875, 195), "Inregistrez: Ventaro.exe", SkinColor::Ink, 11);
        Button("i_n", "Update", Twips(8070, 4140, 1185, 375).topLeft(), true);
        Button("i_o", "Iesire", Twips(8070, 4590, 1185, 375).topLeft(), false);
    }

    // Every face in each state, on the body's colour, in rows under the window.
    void Faces(int top)
    {
        painter_.fillRect(QRect(0, top, 626, 120), QColor(238, 244, 253));
        int x = 8;
        for (const char* face : {"i_n", "i_o", "i_d", "i_dis"}) {
            Button(face, face, {x, top + 8}, false);
            x += 88;
        }
        Button("i_n", "focus", {x, top + 8}, true);
        x = 8;
        for (const char* face : {"min_n", "min_o", "min_d", "close_n", "close_o", "close_d"}) {
            painter_.fillRect(QRect(x - 2, top + 44, 26, 25), QColor(226, 238, 252));
            Place(face, {x, top + 46});
            x += 32;
        }
        x = 8;
        for (const char* face : {"Image1", "imgSettings", "node_update", "node_file", "exp", "coll"}) {
            Place(face, {x, top + 84});
            x += 32;
        }
    }

private:
    QPainter& painter_;
    QString folder_;
    int scale_;
};

} // namespace

QImage DrawSkinMock(const QString& folder, int scale)
{
    const QSize size(626 + 80, 345 + 80 + 130);
    QImage mock(size * scale, QImage::Format_ARGB32_Premultiplied);
    mock.setDevicePixelRatio(scale);
    QPainter painter(&mock);
    QLinearGradient backdrop(0, 0, size.width(), size.height());
    backdrop.setColorAt(0, QColor(28, 58, 52));
    backdrop.setColorAt(1, QColor(64, 40, 88));
    painter.fillRect(QRect(QPoint(0, 0), size), backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(40, 40);
    Mock parts(painter, folder, scale);
    parts.Window();
    parts.Faces(345 + 30);
    painter.end();
    return mock;
}
