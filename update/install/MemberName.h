#pragma once

#include <string>

// Member names inside the reader separate folders with the system's separator of texts ("\"
// on Windows, "/" elsewhere); an archive may use either "/" or "\", and both mean a folder.
std::string MemberNameFromArchive(std::string stored);

// The text after the last separator (any the system reads as one), or the whole name.
std::string FileNameOf(const std::string& name);

// The text before the last separator, or "".
std::string ParentFolderOf(const std::string& name);

// False for a name that would be written outside folder: an absolute name, one with a drive
// letter or a ".." element, one holding a NUL byte (the system would cut the name there), and
// one whose folders lead out of folder through a symbolic link already there. False too for a
// name that ends in a folder ("", "a/", "a/."), which has no file to install under it.
bool StaysInFolder(const std::string& folder, const std::string& name);
