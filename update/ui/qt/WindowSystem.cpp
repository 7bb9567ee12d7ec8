#include "update/ui/qt/WindowSystem.h"

#include <QGuiApplication>

WindowSystemChoice ChooseWindowSystem()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return WindowSystemChoice::Named;
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
        return WindowSystemChoice::Display;
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "wayland;offscreen");
        return WindowSystemChoice::Display;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return WindowSystemChoice::None;
}

bool WindowsCanBeSeen(WindowSystemChoice choice)
{
    switch (choice) {
    case WindowSystemChoice::Named:
        return true;
    case WindowSystemChoice::Display:
        return QGuiApplication::platformName() != "offscreen";
    case WindowSystemChoice::None:
        break;
    }
    return false;
}
