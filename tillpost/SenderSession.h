#pragma once

#include "tillpost/Printer.h"

#include <string>

// What the dialogs keep for the program run besides the settings: the baud rate in use
// (changed at once by the settings dialog's list, before any saving) and the test dialog's
// remembered choice and file.
struct SenderSession {
    Printer& printer;
    unsigned rateInUse;
    bool testSendsFile = false;
    std::string testFile;
};
