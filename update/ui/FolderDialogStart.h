#pragma once

#include <string>

// Where the folder dialog of the local update opens: at the chosen folder while there is one
// (and it is still there), else at the user's home folder, never at the folder the updater
// happens to run in.
std::string FolderDialogStart(const std::string& localFolder, const std::string& homeFolder);
