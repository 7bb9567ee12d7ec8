#pragma once

#include <algorithm>
#include <array>

// The baud rates a serial link accepts; the line is always 8 data bits, no parity, one stop bit.
inline constexpr std::array<int, 11> AcceptedBaudRates{110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

inline bool IsAcceptedBaudRate(int rate)
{
    return std::find(AcceptedBaudRates.begin(), AcceptedBaudRates.end(), rate) != AcceptedBaudRates.end();
}
