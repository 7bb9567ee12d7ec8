#pragma once

#include <functional>

// Long steps (waits, downloads, extraction) hand pending window events to the program's
// toolkit through this one hook, since everything runs on one thread. Nothing is installed
// by default, so tests and programs without windows pump nothing.

void SetEventPump(std::function<void()> pump);

// Handles pending window events, if a pump is installed.
void PumpEvents();
