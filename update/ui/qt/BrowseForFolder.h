#pragma once

#include <QString>

#include <string>

// The folder chooser of the local update: folders only, the prompt as the dialog's title,
// opened at the start folder (bytes of a file name). Returns the folder as the file system
// names it (its bytes), or "" when cancelled.
std::string BrowseForFolder(const QString& prompt, const std::string& startFolder);
