#pragma once

#include <cstdint>

// Waits that keep the windows responsive: pending window events are handled (PumpEvents)
// over and over until the current clock has moved past the wait's end.

// Returns once the clock reads more than its start value plus the given milliseconds, so
// even a wait of 0 lasts until the clock has moved on.
void WaitMilliseconds(std::uint64_t milliseconds);

void WaitSeconds(std::uint64_t seconds);
