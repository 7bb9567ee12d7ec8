#pragma once

#include <string>
#include <vector>

// Ending the session or the system: mode 0 logs the user off, 1 shuts down, 2 restarts,
// 8 powers off; each forced (applications are not asked). Any other mode does nothing.
// Windows is asked itself (ExitWindowsEx with the flags 4, 5, 7 or 12, after enabling the
// shutdown privilege of this process); POSIX runs the mode's command (ShutdownCommand)
// and waits for it.
void ExitWindowsMode(int mode);

// POSIX only: the command a mode runs: for a restart the blank-separated words of
// $VENTARO_REBOOT_COMMAND when it is set, else "systemctl reboot"; empty for a mode
// outside the table.
std::vector<std::string> ShutdownCommand(int mode);
