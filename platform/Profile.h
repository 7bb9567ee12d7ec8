#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// INI files read and written by the Windows profile-string rules: the first matching
// section, then the first matching key in it; section and key names compared without
// regard to case; blanks around names and values removed; a value in one pair of quotes
// loses them. A missing file, section or key gives the fallback. The reader and the writer
// take the same lines: a line ends at CR LF, at LF or at a CR alone, so that no line the
// writer leaves reads as another section than the one it found.

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                              std::string_view fallback);

// The leading decimal number of the value (0 when it has none), or the fallback when the
// key is missing.
long ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key, long fallback);

// Replaces the value of the key in place, or appends the key at the end of its section, or
// a new section at the end of the file, creating the file. The rest of the file stays byte
// for byte as it was, line ends included. The rewrite is atomic. False when it failed.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);
