#pragma once

#include <filesystem>
#include <string>

// The word that opens the main window's debug view: key CuvantAcces of section "Update" of
// the settings file, DefaultAccessWord (KeyPreview.h) when the key is missing, empty or blank.
std::string AccessWord(const std::filesystem::path& appIni);
