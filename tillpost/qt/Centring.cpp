#include "tillpost/qt/Centring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOnWorkArea(QWidget* dialog, const QWidget* reference)
{
    const QWidget* near = reference ? reference : dialog;
    QScreen* screen = QGuiApplication::screenAt(near->geometry().center());
    if (!screen)
        screen = near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    dialog->adjustSize();
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog->move(frame.topLeft());
}
