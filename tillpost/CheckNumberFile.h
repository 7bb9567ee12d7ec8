#pragma once

#include <filesystem>
#include <string_view>

// The file that tells the caller the printer answered the closing of a receipt: section
// "check", key "number", the receipt number the printer returned.

void DeleteCheckNumberFile(const std::filesystem::path& file);

bool WriteCheckNumberFile(const std::filesystem::path& file, std::string_view number);
