#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bytes a link read or wrote, as a text to compare.
inline std::string Text(const uint8_t* bytes, size_t length)
{
    return std::string(reinterpret_cast<const char*>(bytes), length);
}
