#include "update/ui/qt/DisableX.h"

#include "update/ui/qt/WindowFlags.h"

#include <QCloseEvent>
#include <QWidget>

namespace {

class RefuseOutsideClose : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !event->spontaneous())
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

void DisableX(QWidget& window)
{
    Qt::WindowFlags flags = window.windowFlags();
    flags |= Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint;
    flags &= ~Qt::WindowCloseButtonHint;
    SetWindowFlags(window, flags);
    window.installEventFilter(new RefuseOutsideClose(&window));
}
