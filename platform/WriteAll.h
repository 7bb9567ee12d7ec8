#pragma once

#include <cstddef>

// Writes every byte to the descriptor (a file, device or pipe), going on after interruptions
// and short writes. False when a write failed.
bool WriteAll(int descriptor, const void* bytes, std::size_t length);

// The same for a descriptor that may also be a socket, at the price of a look at its kind
// first: a socket whose peer has gone away gives false, never SIGPIPE.
bool SendAll(int descriptor, const void* bytes, std::size_t length);
