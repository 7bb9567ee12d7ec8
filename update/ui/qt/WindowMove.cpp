#include "update/ui/qt/WindowMove.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr const char* ManualMoveName = "WindowMove manual move";

// Moves the window by every pointer move of the application until the left button is let go.
// The pointer's global position keeps the grasped point under the pointer, whichever widget
// the moves are delivered to.
class ManualMove : public QObject {
public:
    ManualMove(QWidget& window, QPointF grasped)
        : QObject(&window)
        , window_(window)
        , offset_(grasped - QPointF(window.pos()))
    {
        setObjectName(ManualMoveName);
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (finished_)
            return false;
        if (event->type() == QEvent::MouseMove) {
            auto* move = static_cast<QMouseEvent*>(event);
            if (move->buttons() & Qt::LeftButton)
                window_.move((move->globalPosition() - offset_).toPoint());
            else
                Finish();
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Finish();
        }
        return false;
    }

private:
    void Finish()
    {
        finished_ = true;
        setObjectName(QString());
        deleteLater();
    }

    QWidget& window_;
    QPointF offset_;
    bool finished_ = false;
};

} // namespace

void WindowMove(QWidget& window, const QMouseEvent& move)
{
    if (move.buttons() != Qt::LeftButton)
        return;
    if (window.findChild<QObject*>(ManualMoveName, Qt::FindDirectChildrenOnly))
        return;
    QWindow* handle = window.windowHandle();
    if (handle && handle->startSystemMove())
        return;
    new ManualMove(window, move.globalPosition());
}
