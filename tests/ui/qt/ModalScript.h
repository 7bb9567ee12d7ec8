#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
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

// Chooses the folder in the folder dialog as its Choose button does, with the folder open and
// nothing in it selected. The dialog fills its list in the background, which may clear a
// selection made meanwhile, so it is accepted only once the folder is what it would return.
inline void ChooseFolder(QFileDialog& dialog, const QString& folder)
{
    const QStringList choice{QDir::cleanPath(folder)};
    QDeadlineTimer deadline(5000);
    dialog.setDirectory(folder);
    while (dialog.selectedFiles() != choice && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        dialog.setDirectory(folder);
    }
    EXPECT_EQ(dialog.selectedFiles(), choice);
    QMetaObject::invokeMethod(&dialog, "accept");
}
