#pragma once

#include "tillpost/Settings.h"

// The settings dialog of a start without the three arguments, with the test dialog it
// opens, in the system's toolkit (qt/ on Linux, win32/ on Windows). Returns the exit code.
int RunDialogs(int& argc, char** argv, SenderSettings settings);
