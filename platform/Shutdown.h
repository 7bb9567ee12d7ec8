#pragma once

#include <string>
#include <vector>

// Ending the session or the system: mode 0 logs the user off, 1 shuts down, 2 restarts,
// 8 powers off; each forced.

// The command a mode runs: for a restart the blank-separated words of
// $VENTARO_REBOOT_COMMAND when it is set, else "systemctl reboot"; empty for a mode
// outside the table.
std::vector<std::string> ShutdownCommand(int mode);

// Runs the mode's command and waits for it; any other mode does nothing.
void ExitWindowsMode(int mode);
