#include "update/ui/qt/LinedTree.h"

#include <QPainter>

#include <vector>

namespace {

const QColor LineColour(128, 128, 128);
// The box of "+" and "-" is 9 pixels square, its sign 5 pixels long.
constexpr int BoxHalf = 4;
constexpr int SignHalf = 2;

bool HasNextSibling(const QModelIndex& index)
{
    return index.row() + 1 < index.model()->rowCount(index.parent());
}

// Every other pixel, on the same grid in every row, so that the dots of one line meet the
// dots of the next row's.
void DottedVertical(QPainter& painter, int x, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y)
        if ((x + y) % 2 == 0)
            painter.drawPoint(x, y);
}

void DottedHorizontal(QPainter& painter, int y, int left, int right)
{
    for (int x = left; x <= right; ++x)
        if ((x + y) % 2 == 0)
            painter.drawPoint(x, y);
}

void ExpandBox(QPainter& painter, QPoint centre, bool expanded)
{
    QRect box(centre.x() - BoxHalf, centre.y() - BoxHalf, 2 * BoxHalf, 2 * BoxHalf);
    painter.fillRect(box, Qt::white);
    painter.setPen(LineColour);
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawLine(centre.x() - SignHalf, centre.y(), centre.x() + SignHalf, centre.y());
    if (!expanded)
        painter.drawLine(centre.x(), centre.y() - SignHalf, centre.x(), centre.y() + SignHalf);
}

} // namespace

void LinedTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // The node's parents from the root down: one column of the indentation each, the node's
    // own column last.
    std::vector<QModelIndex> parents;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        parents.insert(parents.begin(), parent);
    int indent = indentation();
    int top = rect.top();
    int bottom = rect.bottom();
    int middle = rect.top() + rect.height() / 2;
    auto centreOf = [&](size_t column) { return rect.left() + static_cast<int>(column) * indent + indent / 2; };

    painter->save();
    painter->setPen(LineColour);
    // A parent's line goes on past this node to the parent's next sibling.
    for (size_t column = 0; column < parents.size(); ++column)
        if (HasNextSibling(parents[column]))
            DottedVertical(*painter, centreOf(column), top, bottom);
    int x = centreOf(parents.size());
    bool firstRoot = parents.empty() && index.row() == 0;
    DottedVertical(*painter, x, firstRoot ? middle : top, HasNextSibling(index) ? bottom : middle);
    DottedHorizontal(*painter, middle, x, rect.left() + static_cast<int>(parents.size() + 1) * indent - 1);
    if (model()->hasChildren(index))
        ExpandBox(*painter, {x, middle}, isExpanded(index));
    painter->restore();
}
