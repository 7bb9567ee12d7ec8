#include "update/ui/qt/WindowFlags.h"

#include <QWidget>

void SetWindowFlags(QWidget& window, Qt::WindowFlags flags)
{
    if (window.windowFlags() == flags)
        return;
    bool shown = window.isVisible();
    window.setWindowFlags(flags);
    if (shown)
        window.show();
}
