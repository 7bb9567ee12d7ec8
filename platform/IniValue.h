#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The updater's two INI operations over the profile-string functions.

// The value, cut to its first 749 characters; empty when the file, section or key is
// missing. The key is looked up in lower case.
std::string ReadIniValue(std::string_view section, std::string_view key, const std::filesystem::path& file);

// Sets the key, written in capitals, creating the file, the section and the key as needed.
// False when the file could not be written.
bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                   const std::filesystem::path& file);
