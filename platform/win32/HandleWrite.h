#pragma once

#include <windows.h>

#include <filesystem>
#include <string_view>

// Writes every byte to the open file; false, with the system's error set, when a write
// failed.
bool WriteWhole(HANDLE file, std::string_view bytes);

// A new file for writing under a name that must be free; INVALID_HANDLE_VALUE, with the
// system's error set, when it could not be made. Others may read it meanwhile.
HANDLE CreateNewFile(const std::filesystem::path& file);
