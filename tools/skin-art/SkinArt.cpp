#include "SkinArt.h"

#include "update/ui/qt/SkinPalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace {

constexpr qreal WindowRadius = 8;
constexpr qreal TitleHeight = 30;
constexpr qreal FaceRadius = 4;

QLinearGradient Vertical(qreal top, qreal bottom, const QColor& from, const QColor& to)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

QPainterPath Rounded(const QRectF& area, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(area, radius, radius);
    return path;
}

// Whether the centre of a device pixel lies inside a rounded rectangle, for edges that must
// stay hard: a pixel is in or out, never a blend with the colour key.
bool InsideRounded(const QRectF& area, qreal radius, QPointF centre)
{
    if (!area.contains(centre))
        return false;
    qreal x = std::clamp(centre.x(), area.left() + radius, area.right() - radius);
    qreal y = std::clamp(centre.y(), area.top() + radius, area.bottom() - radius);
    return std::hypot(centre.x() - x, centre.y() - y) <= radius;
}

// The background: a rounded window with a hard outline against the colour key, a light title
// bar and a body in pale blues under the list, the progress bar and the status lines.
void DrawBackground(QImage& image, int scale)
{
    const QRectF outline(0, 0, 626, 343);
    image.fill(SkinColor::Key);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (InsideRounded(outline, WindowRadius, QPointF(x + 0.5, y + 0.5) / scale))
                image.setPixelColor(x, y, SkinColor::Line);
        }
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QPainterPath inside = Rounded(outline.adjusted(1, 1, -1, -1), WindowRadius - 1);
    QPainterPath title;
    title.addRect(0, 0, 626, TitleHeight);
    QPainterPath body;
    body.addRect(0, TitleHeight + 1, 626, 343);

    painter.fillPath(inside.intersected(title), Vertical(1, TitleHeight, QColor(234, 244, 255), QColor(193, 218, 251)));
    painter.fillRect(QRectF(1, TitleHeight, 624, 1), QColor(128, 163, 211));
    painter.fillPath(inside.intersected(body), Vertical(TitleHeight + 1, 342, QColor(250, 252, 255), QColor(226, 237, 252)));
    // A soft light line under the title bar and along its top edge.
    painter.fillRect(QRectF(1, TitleHeight + 1, 624, 1), QColor(255, 255, 255, 200));
    painter.fillRect(QRectF(WindowRadius, 1, 626 - 2 * WindowRadius, 1), QColor(255, 255, 255, 220));
    // The footer under the progress bar: a faint band behind the status lines and buttons.
    painter.fillRect(QRectF(1, 270, 624, 72), QColor(209, 226, 250, 70));
    painter.fillRect(QRectF(8, 245, 609, 1), QColor(197, 216, 241));
    painter.end();

    // Whatever the painter blended near the outline: outside it is the colour key alone, and
    // each pixel beside the key is the outline's own colour, so no edge fades towards magenta.
    auto outside = [&](int x, int y) {
        return !InsideRounded(outline, WindowRadius, QPointF(x + 0.5, y + 0.5) / scale);
    };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (outside(x, y))
                image.setPixelColor(x, y, SkinColor::Key);
            else if (outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) || outside(x, y + 1))
                image.setPixelColor(x, y, SkinColor::Line);
        }
    }
}

// The application icon: a blue tile with an arrow down into a tray.
void DrawIcon(QPainter& painter)
{
    painter.setPen(QPen(QColor(22, 82, 170), 1));
    painter.setBrush(Vertical(1, 15, QColor(104, 178, 255), QColor(36, 110, 214)));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(8, 3.5), QPointF(8, 9));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({QPointF(4.6, 7.4), QPointF(11.4, 7.4), QPointF(8, 11)}));
    painter.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(3.5, 10.5), QPointF(3.5, 12.5), QPointF(12.5, 12.5), QPointF(12.5, 10.5)}));
}

struct FaceLook {
    QColor top;
    QColor bottom;
    QColor border;
    QColor highlight; // a light inner line; transparent for none
};

// A flat button of 79 x 25 under its caption, which the window draws in dark blue.
void DrawFace(QPainter& painter, const FaceLook& look)
{
    QRectF edge(0.5, 0.5, 78, 24);
    painter.setPen(QPen(look.border, 1));
    painter.setBrush(Vertical(1, 24, look.top, look.bottom));
    painter.drawRoundedRect(edge, FaceRadius, FaceRadius);
    painter.setPen(QPen(look.highlight, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(edge.adjusted(1, 1, -1, -1), FaceRadius - 1, FaceRadius - 1);
}

// The title-bar buttons, 22 x 21: a glyph, on hover and press a tile behind it.
void DrawTitleTile(QPainter& painter, const QColor& fill, const QColor& border)
{
    painter.setPen(border == Qt::transparent ? QPen(Qt::NoPen) : QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 21, 20), 4, 4);
}

void DrawMinimizeGlyph(QPainter& painter, const QColor& ink)
{
    painter.fillRect(QRectF(6, 13, 10, 1.6), ink);
}

void DrawCloseGlyph(QPainter& painter, const QColor& ink)
{
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(7, 6.5), QPointF(15, 14.5));
    painter.drawLine(QPointF(15, 6.5), QPointF(7, 14.5));
}

// A gear of eight teeth with a hole, 18 x 18.
void DrawSettings(QPainter& painter)
{
    QPainterPath gear;
    gear.addEllipse(QPointF(9, 9), 5.6, 5.6);
    for (int tooth = 0; tooth < 8; ++tooth) {
        QPainterPath one;
        one.addRoundedRect(QRectF(7.4, 0.8, 3.2, 4.4), 0.8, 0.8);
        QTransform turn;
        turn.translate(9, 9);
        turn.rotate(tooth * 45.0);
        turn.translate(-9, -9);
        gear = gear.united(turn.map(one));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(9, 9), 2.4, 2.4);
    gear = gear.subtracted(hole);
    painter.setPen(QPen(QColor(30, 72, 132), 0.8));
    painter.setBrush(Vertical(1, 17, QColor(118, 156, 206), QColor(52, 94, 154)));
    painter.drawPath(gear);
}

// The keyboard focus of a twin: a ring on the face's outline, open inside.
void DrawFocusFrame(QPainter& painter)
{
    painter.setPen(QPen(SkinColor::Focus, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1, 1, 77, 23), FaceRadius, FaceRadius);
}

// The information window's node of an update: a parcel.
void DrawUpdateNode(QPainter& painter)
{
    painter.setPen(QPen(QColor(22, 82, 170), 1));
    painter.setBrush(Vertical(5, 15, QColor(104, 178, 255), QColor(46, 120, 215)));
    painter.drawRoundedRect(QRectF(1.5, 5.5, 13, 9), 1.5, 1.5);
    painter.setBrush(Vertical(2, 6, QColor(170, 210, 255), QColor(110, 170, 245)));
    painter.drawRoundedRect(QRectF(0.5, 2.5, 15, 3.5), 1.2, 1.2);
    painter.fillRect(QRectF(7, 3, 2, 11.5), QColor(255, 255, 255, 210));
}

// The information window's node of a file: a page with a folded corner.
void DrawFileNode(QPainter& painter)
{
    QPainterPath page;
    page.moveTo(3.5, 0.5);
    page.lineTo(9.5, 0.5);
    page.lineTo(13.5, 4.5);
    page.lineTo(13.5, 15.5);
    page.lineTo(3.5, 15.5);
    page.closeSubpath();
    painter.setPen(QPen(SkinColor::Line, 1));
    painter.setBrush(Vertical(0, 16, Qt::white, QColor(234, 242, 253)));
    painter.drawPath(page);
    painter.setBrush(QColor(205, 222, 245));
    painter.drawPolygon(QPolygonF({QPointF(9.5, 0.5), QPointF(9.5, 4.5), QPointF(13.5, 4.5)}));
    for (qreal y : {7.0, 9.5, 12.0})
        painter.fillRect(QRectF(5.5, y, 6, 1), QColor(140, 170, 212));
}

// The toggle of the whole tree, 16 x 12: a box with a plus (expand) or a minus (collapse).
void DrawToggle(QPainter& painter, bool expand)
{
    painter.setPen(QPen(SkinColor::Line, 1));
    painter.setBrush(Vertical(1, 11, Qt::white, QColor(214, 230, 251)));
    painter.drawRoundedRect(QRectF(3.5, 1.5, 9, 9), 1.5, 1.5);
    painter.fillRect(QRectF(5.5, 5.5, 5, 1), SkinColor::Ink);
    if (expand)
        painter.fillRect(QRectF(7.5, 3.5, 1, 5), SkinColor::Ink);
}

using Drawing = std::function<void(QPainter&)>;

const std::map<QString, Drawing>& Drawings()
{
    static const FaceLook normal {QColor(255, 255, 255), QColor(219, 233, 251), SkinColor::Line, QColor(255, 255, 255, 150)};
    static const FaceLook over {QColor(236, 245, 255), QColor(190, 220, 255), SkinColor::Bar, QColor(255, 255, 255, 220)};
    static const FaceLook pressed {QColor(160, 195, 240), QColor(196, 219, 249), QColor(40, 86, 150), Qt::transparent};
    static const FaceLook disabled {QColor(236, 238, 242), QColor(228, 231, 236), QColor(178, 186, 198), Qt::transparent};
    static const QColor hover(255, 255, 255, 190);
    static const QColor hoverBorder(97, 134, 183, 150);
    static const QColor press(168, 200, 242);
    static const QColor closeHover(224, 38, 46);
    static const QColor closePress(168, 20, 28);
    static const std::map<QString, Drawing> drawings {
        {"Image1", DrawIcon},
        {"i_n", [](QPainter& p) { DrawFace(p, normal); }},
        {"i_o", [](QPainter& p) { DrawFace(p, over); }},
        {"i_d", [](QPainter& p) { DrawFace(p, pressed); }},
        {"i_dis", [](QPainter& p) { DrawFace(p, disabled); }},
        {"min_n", [](QPainter& p) { DrawMinimizeGlyph(p, SkinColor::Ink); }},
        {"min_o", [](QPainter& p) { DrawTitleTile(p, hover, hoverBorder); DrawMinimizeGlyph(p, SkinColor::Ink); }},
        {"min_d", [](QPainter& p) { DrawTitleTile(p, press, SkinColor::Line); DrawMinimizeGlyph(p, SkinColor::Ink); }},
        {"close_n", [](QPainter& p) { DrawCloseGlyph(p, SkinColor::Ink); }},
        {"close_o", [](QPainter& p) { DrawTitleTile(p, closeHover, Qt::transparent); DrawCloseGlyph(p, Qt::white); }},
        {"close_d", [](QPainter& p) { DrawTitleTile(p, closePress, Qt::transparent); DrawCloseGlyph(p, Qt::white); }},
        {"imgSettings", DrawSettings},
        {"focus", DrawFocusFrame},
        {"node_update", DrawUpdateNode},
        {"node_file", DrawFileNode},
        {"exp", [](QPainter& p) { DrawToggle(p, true); }},
        {"coll", [](QPainter& p) { DrawToggle(p, false); }},
    };
    return drawings;
}

} // namespace

const std::vector<SkinArtPicture>& SkinArtPictures()
{
    static const std::vector<SkinArtPicture> pictures {
        {"ImgMain", {626, 343}},   {"Image1", {16, 16}},      {"i_n", {79, 25}},         {"i_o", {79, 25}},
        {"i_d", {79, 25}},         {"i_dis", {79, 25}},       {"min_n", {22, 21}},       {"min_o", {22, 21}},
        {"min_d", {22, 21}},       {"close_n", {22, 21}},     {"close_o", {22, 21}},     {"close_d", {22, 21}},
        {"imgSettings", {18, 18}}, {"focus", {79, 25}},       {"node_update", {16, 16}}, {"node_file", {16, 16}},
        {"exp", {16, 12}},         {"coll", {16, 12}},
    };
    return pictures;
}

QImage DrawSkinPicture(const QString& name, int scale)
{
    auto picture = std::find_if(SkinArtPictures().begin(), SkinArtPictures().end(),
                                [&name](const SkinArtPicture& one) { return one.name == name; });
    if (picture == SkinArtPictures().end())
        return QImage();
    if (name == "ImgMain") {
        QImage image(picture->size * scale, QImage::Format_RGB32);
        DrawBackground(image, scale);
        return image;
    }
    QImage image(picture->size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    Drawings().at(name)(painter);
    return image;
}
