#include "update/ui/qt/EventHook.h"

#include <QEvent>
#include <QObject>

namespace {

class EventHook : public QObject {
public:
    EventHook(QObject& object, std::function<bool(QEvent&)> hook)
        : QObject(&object)
        , hook_(std::move(hook))
    {
        object.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override { return hook_(*event); }

private:
    std::function<bool(QEvent&)> hook_;
};

} // namespace

QObject* InstallEventHook(QObject& object, std::function<bool(QEvent&)> hook)
{
    return new EventHook(object, std::move(hook));
}
