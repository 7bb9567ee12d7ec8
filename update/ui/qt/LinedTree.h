#pragma once

#include <QTreeWidget>

// The tree of the information window drawn as the system's tree view draws it: dotted lines
// from the root joining every node to its parent and its siblings, and a box with "+" or "-"
// on each node that has children, where the widget style would draw only arrows.
class LinedTree : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};
