#include "update/ui/qt/ProgressBar.h"

#include "update/ui/qt/SystemColors.h"

#include <QPainter>

#include <algorithm>

namespace {

// Gap between the blocks of a bar that is not smooth.
constexpr int BlockGap = 2;

// A one-pixel edge: light from the top left, as a sunken frame is lit.
QRect DrawEdge(QPainter& painter, QRect area, const QColor& topLeft, const QColor& bottomRight)
{
    painter.fillRect(area.left(), area.top(), area.width(), 1, topLeft);
    painter.fillRect(area.left(), area.top(), 1, area.height(), topLeft);
    painter.fillRect(area.left(), area.bottom(), area.width(), 1, bottomRight);
    painter.fillRect(area.right(), area.top(), 1, area.height(), bottomRight);
    return area.adjusted(1, 1, -1, -1);
}

QRect DrawBorder(QPainter& painter, QRect area, BarBorder border, const QPalette& palette)
{
    switch (border) {
    case BarBorder::Thin:
        return DrawEdge(painter, area, palette.color(QPalette::Dark), palette.color(QPalette::Light));
    case BarBorder::Sunken:
        area = DrawEdge(painter, area, palette.color(QPalette::Dark), palette.color(QPalette::Light));
        return DrawEdge(painter, area, palette.color(QPalette::Shadow), palette.color(QPalette::Midlight));
    case BarBorder::None:
        break;
    }
    return area;
}

// The part [start, end) along the bar, which grows from the left or from the bottom.
QRect Stretch(const QRect& area, bool vertical, int start, int end)
{
    if (vertical)
        return QRect(area.left(), area.bottom() + 1 - end, area.width(), end - start);
    return QRect(area.left() + start, area.top(), end - start, area.height());
}

} // namespace

ProgressBar::ProgressBar(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    properties_.Subscribe([this](std::string_view) { update(); });
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area = DrawBorder(painter, rect(), properties_.BorderStyle(), palette());
    if (area.isEmpty())
        return;
    painter.fillRect(area, PaletteColor(properties_.BackColor(), palette(), QPalette::Button));

    bool vertical = properties_.Orientation() == BarOrientation::Vertical;
    int length = vertical ? area.height() : area.width();
    int filled = properties_.FilledLength(length);
    QColor bar = PaletteColor(properties_.ForeColor(), palette(), QPalette::Highlight);
    if (properties_.Smooth()) {
        painter.fillRect(Stretch(area, vertical, 0, filled), bar);
        return;
    }
    // Blocks two thirds as long as the bar is thick; the last one may reach past the position.
    int block = std::max(2, (vertical ? area.width() : area.height()) * 2 / 3);
    for (int start = 0; start < filled; start += block + BlockGap)
        painter.fillRect(Stretch(area, vertical, start, std::min(start + block, length)), bar);
}
