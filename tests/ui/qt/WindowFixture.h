#pragma once

#include "startup/UpdaterFixture.h"

#include "update/install/Installation.h"
#include "update/ui/qt/Form1.h"

#include <QString>

class QWidget;

// The updater of UpdaterFixture with the real main window as its view, on Qt's offscreen
// platform, and the window's events handled inside every wait of the logic. The source
// folder offers two updates, 12 and 13, each a package of one file.
class WindowFixture : public UpdaterFixture {
protected:
    WindowFixture();
    ~WindowFixture() override;

    void WriteTwoUpdates();
    // The driver's load, as the program runs it.
    std::optional<ProcessStopped> Load(const std::string& commandLine = "");
    // The window shown with the two updates offered, without the driver, and the run
    // replaced by a count of its starts.
    void ShowOffered();

    template <typename Widget = QWidget>
    Widget* Find(const char* name) const
    {
        return window.findChild<Widget*>(name);
    }
    // Keys typed on the window, as the keyboard types them.
    void Type(const QString& text);
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    Form1 window;
    Updater windowed;
    Installation installation;
    int runsStarted = 0;
};
