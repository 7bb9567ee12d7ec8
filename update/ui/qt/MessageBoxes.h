#pragma once

#include "update/startup/UpdaterView.h"

#include <chrono>

// The updater's message boxes: the title, icon, buttons and text (CR LF a line break, the
// bytes in the system's code page) the logic gives, Yes and No labelled "&Da" and "&Nu", OK
// "OK". They have no owner and wait for the answer while other window events go on.
MessageAnswer ShowMessageBox(const MessageBoxText& message);

// An OK box above every other window that closes by itself after the time, if nobody closed
// it before.
void ShowTimedMessageBox(const MessageBoxText& message, std::chrono::milliseconds shown);
