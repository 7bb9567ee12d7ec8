#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs script on the next modal window of the type once it is open (a message box, the folder
// dialog), checking for it every few milliseconds for at most five seconds.
template <typename Modal>
void OnModal(std::function<void(Modal&)> script)
{
    auto* poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, script] {
        if (auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            script(*modal);
        } else if (++*tries > 500) {
            poll->deleteLater();
            ADD_FAILURE() << "no " << Modal::staticMetaObject.className() << " was opened";
        }
    });
    poll->start(10);
}
