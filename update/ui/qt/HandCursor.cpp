#include "update/ui/qt/HandCursor.h"

#include <QWidget>

void HandCursor(QWidget& link)
{
    link.setCursor(Qt::PointingHandCursor);
}
