#pragma once

#include <cstdint>

// Blocks until the descriptor has bytes to read (or has been hung up on), or the time has
// passed, whichever comes first. Returns at once for a descriptor below 0.
void WaitForInput(int descriptor, std::uint64_t milliseconds);
