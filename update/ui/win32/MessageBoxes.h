#pragma once

#include "update/startup/UpdaterView.h"

#include <chrono>

// The updater's message boxes, the system's own (MessageBox): the title, icon and text (CR LF
// a line break, bytes of the ANSI code page) the logic gives. The system labels the buttons
// in its own language; the updater's are Romanian ("&Da", "&Nu", "OK"), so a hook renames
// them as the box opens, which keeps everything else of the system's box (its look, sound,
// keys and the sizing of its text). Without an owner; the box's own loop handles the other
// windows' events meanwhile.
MessageAnswer ShowMessageBox(const MessageBoxText& message);

// An OK box above every other window that closes by itself after the time, if nobody closed
// it before.
void ShowTimedMessageBox(const MessageBoxText& message, std::chrono::milliseconds shown);
