#pragma once

#include <cstddef>

// Writes every byte to the descriptor (a file, device, pipe or socket), going on after
// interruptions and short writes. A socket whose peer has gone away gives false, never
// SIGPIPE. False when a write failed.
bool WriteAll(int descriptor, const void* bytes, std::size_t length);
