#pragma once

#include <cstddef>
#include <string>

// Bytes of every value in a pattern that differs with the seed, so that a piece out of place
// or a byte lost shows.
inline std::string PatternBytes(std::size_t size, int seed = 1)
{
    std::string bytes(size, '\0');
    for (std::size_t at = 0; at < size; ++at)
        bytes[at] = static_cast<char>((at * 31 + static_cast<std::size_t>(seed) * 17) % 256);
    return bytes;
}
