#pragma once

#include <functional>

class QEvent;
class QObject;

// Hands every event of the object to the hook before the object sees it; the hook returns
// true to keep the event from the object. The hook lives as long as the object, or until the
// object returned is deleted.
QObject* InstallEventHook(QObject& object, std::function<bool(QEvent&)> hook);
