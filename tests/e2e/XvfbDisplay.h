#pragma once

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

// A real X display for one test: Xvfb on a display number it finds free, with a screen of
// 1024 x 768, ended with the object (asked to end first, so that it takes its lock file and
// socket away). Started() is false when Xvfb is not installed or no display came up within ten
// seconds.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Started() const { return !name_.empty(); }
    // ":61"
    const std::string& Name() const { return name_; }
    // "DISPLAY=:61", for a program's environment.
    std::string Variable() const { return "DISPLAY=" + name_; }

    // Runs an X client (xdotool, xsetroot) on the display to its end, within ten seconds;
    // its standard output, or nothing when it failed.
    std::optional<std::string> Client(const std::vector<std::string>& arguments) const;
    // The window of that exact title once it is shown, waiting at most the seconds.
    std::optional<std::string> WaitForWindow(const std::string& title, int seconds) const;

private:
    TempFolder logs_;
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};
