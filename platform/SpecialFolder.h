#pragma once

#include <filesystem>
#include <string>

// The shell folder id of the system folder, where components are installed.
constexpr int SystemFolderId = 37;

// The folder for a shell folder id: for the system folder $VENTARO_SYSTEM_DIR, else
// /usr/local/lib/ventaro. Empty for every other id.
std::string GetSpecialFolderPath(int folderId);

// The running executable; empty when the system cannot tell.
std::filesystem::path ProgramPath();

// The folder of the running executable.
std::filesystem::path ProgramFolder();
