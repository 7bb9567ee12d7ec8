#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Inflates the raw deflate data of a member and keeps its first uncompressedSize bytes; they
// are the result when their CRC-32 equals expectedCrc. Nothing when the data does not give
// that many bytes or the checksum differs. Memory grows with the bytes really inflated, never
// with the size the archive claims.
std::optional<std::string> InflateMember(std::string_view data, int32_t uncompressedSize, uint32_t expectedCrc);
