#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// The file version of a program or library as one number that orders versions: the four
// 16-bit words, most significant first. The words are those the version text shows, a
// negative one (above 32767) read back as its word. This is the order of the four parts
// padded to four digits each and read as one decimal number, whenever every part is below
// 10000, and stays right for larger parts. Nothing for a file without version information.
std::optional<std::uint64_t> FileVersionNumber(const std::filesystem::path& file);

// The same for a version text of four dotted parts.
std::optional<std::uint64_t> VersionNumberOf(const std::string& dottedVersion);
