#pragma once

#include "tillpost/ErrorCodes.h"

// Errors of a command-line run: a line on stderr, and a box through the desktop's dialog
// tool when a desktop is there. No window toolkit is started, so a run without a display,
// or with one that cannot be reached, never fails for the message's sake.
class CommandLineDisplay : public ErrorDisplay {
public:
    void ShowError(const std::string& caption, const std::string& text) override;
};
