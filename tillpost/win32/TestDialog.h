#pragma once

#include "tillpost/SenderSession.h"

#include <windows.h>

// Sends the built-in test receipt or a chosen file to a printer, and shows the serial
// number the printer reports (dialog 104; TestForm does the work). Errors are shown and the
// dialog goes on. Returns when the dialog has ended.
void ShowTestDialog(SenderSession& session, HWND settingsDialog);
