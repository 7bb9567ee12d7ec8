#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

// The file that tells the caller the printer answered the closing of a receipt: section
// "check", key "number", the receipt number the printer returned.

// The reason the file is still there after the attempt; none when it is gone or never was.
std::error_code DeleteCheckNumberFile(const std::filesystem::path& file);

// The system's reason when the file could not be written; none when it was.
std::error_code WriteCheckNumberFile(const std::filesystem::path& file, std::string_view number);
