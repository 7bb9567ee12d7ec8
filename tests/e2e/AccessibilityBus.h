#pragma once

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// A D-Bus session of its own, over which the programs started with Variables() show their
// windows to assistive technology (AT-SPI), as to a screen reader. Ended with the object.
class AccessibilityBus {
public:
    AccessibilityBus();

    // False when dbus-daemon or at-spi2-core is missing or the bus did not come up.
    bool Started() const { return !address_.empty(); }
    std::vector<std::string> Variables() const;

    // What a screen reader finds now in the windows of the process: one accessible a line,
    // its role, a tab and its name (or its text), then a tab and "disabled" when it is.
    std::string Texts(pid_t process, const std::string& display) const;
    // Whether a line holding the text shows within the seconds.
    bool Shows(pid_t process, const std::string& display, const std::string& text, int seconds = 20) const;

private:
    TempFolder folder_;
    std::unique_ptr<ChildProcess> daemon_;
    std::string address_;
};
