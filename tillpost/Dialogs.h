#pragma once

#include "tillpost/Settings.h"

// The settings dialog of a start without the three arguments, with the test dialog it
// opens, in the system's toolkit (qt/ on Linux, win32/ on Windows). Returns the exit code.
int RunDialogs(int& argc, char** argv, SenderSettings settings);

// Without a desktop the settings cannot be shown: says so and how the program is started
// instead, and gives the exit code that fails, so that a caller that meant to send a receipt
// does not take it as printed.
int DialogsWithoutDesktop();
