#pragma once

#include <windows.h>

#include <functional>

// The updater's one thread of windows: every message passes the filters of its windows first
// (the main window's key preview, the information window's dialog keys), then is translated
// and dispatched. A filter returns true for a message it dealt with itself.
using MessageFilter = std::function<bool(MSG& message)>;

// Until the returned handle is removed (RemoveMessageFilter).
int AddMessageFilter(MessageFilter filter);
void RemoveMessageFilter(int handle);

// Handles the messages waiting, then returns: the event pump of the waits.
void PumpWaitingMessages();
// Handles messages until WM_QUIT; its exit code.
int RunMessageLoop();
