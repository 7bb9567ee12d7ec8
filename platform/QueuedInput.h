#pragma once

#include <cstddef>
#include <cstdint>

// Input of a device or socket taken only as far as it has arrived, so that a reader never
// blocks on a peer that is slow or silent.

// Blocks until the descriptor has bytes to read (or has been hung up on), or the time has
// passed, whichever comes first. Returns at once for a descriptor below 0.
void WaitForInput(int descriptor, std::uint64_t milliseconds);

// Reads what is queued, at most capacity bytes; nothing queued is success with 0 bytes.
// False when the descriptor cannot be asked or read.
bool ReadQueuedBytes(int descriptor, std::uint8_t* buffer, std::size_t capacity, std::size_t& received);
