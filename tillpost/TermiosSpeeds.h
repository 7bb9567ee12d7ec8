#pragma once

#include <termios.h>

#include <optional>

// The terminal line speeds of the accepted baud rates, for the POSIX serial link and the
// printer simulator on the other end of its line.

// The line speed of an accepted baud rate, or nothing.
std::optional<speed_t> LineSpeedOf(int rate);

// The baud rate of a line speed, or 0 for one that is not among them.
int BaudRateOf(speed_t speed);
