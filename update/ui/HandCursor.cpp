#include "update/ui/HandCursor.h"

#include <QWidget>

void HandCursor(QWidget& link)
{
    link.setCursor(Qt::PointingHandCursor);
}
