#pragma once

#include <filesystem>
#include <string>

// The shell folder id of the system folder, where components are installed.
constexpr int SystemFolderId = 37;

// The folder for a shell folder id, as a text: on Windows the system's shell folder
// (SHGetSpecialFolderPath); elsewhere, where there are none, $VENTARO_SYSTEM_DIR, else
// /usr/local/lib/ventaro, for the system folder. Empty for an id the system has no folder
// for.
std::string GetSpecialFolderPath(int folderId);

// The running executable; empty when the system cannot tell.
std::filesystem::path ProgramPath();

// The folder of the running executable.
std::filesystem::path ProgramFolder();
