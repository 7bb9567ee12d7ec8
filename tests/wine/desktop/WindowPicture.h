#pragma once

#include <windows.h>

#include <filesystem>

// Writes what the screen shows of the window, its frame included, as a PNG file.
bool SaveWindowPicture(HWND window, const std::filesystem::path& file);
