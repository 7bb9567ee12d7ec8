#pragma once

#include <filesystem>

// A file is in use while a program holds it so that the system refuses to delete, overwrite
// or move it. Windows refuses so for a file another program opened without delete sharing,
// and the file operations of FileOps.h fail then with the system's own error. Linux lets
// every file be deleted, overwritten and moved, open or not: there nothing is ever in use,
// unless a stand-in says so. Tests install one to exercise the paths for files in use, and
// the file operations refuse what it holds as Windows would.

class FileUse {
public:
    virtual ~FileUse() = default;
    virtual bool InUse(const std::filesystem::path& file) = 0;
};

// Installs the stand-in (the caller keeps it alive while it is installed); nullptr removes it.
void SetFileUse(FileUse* use);

// Whether the installed stand-in holds the file; false without one.
bool FileInUse(const std::filesystem::path& file);
