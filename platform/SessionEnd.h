#pragma once

// SIGTERM and SIGHUP, sent when the session ends or the machine shuts down, as a byte on a
// pipe, so that a program with an event loop meets them as an event and closes as a window
// closes when the session ends, instead of being killed in the middle of a handler.

// Catches both signals from now on; returns the pipe's read end, or -1 when the pipe or the
// handlers could not be set up (the signals then keep their usual effect).
int CatchSessionEnd();

// Takes the bytes waiting on the read end, so that it stops being readable.
void TakeSessionEnd(int descriptor);
