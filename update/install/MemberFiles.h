#pragma once

#include <optional>
#include <string>
#include <string_view>

// The file operations of an extraction. Failures are results, never exceptions: the
// extraction skips what failed and goes on.

// True when an ordinary file of that path exists.
bool FileFound(const std::string& path);

// True when a file or folder of that path exists.
bool FolderFound(const std::string& path);

// Creates the folder; false when that fails.
bool MakeFolder(const std::string& path);

// Creates, under base, each folder of relative (separated as member names are) in turn when
// it is missing.
void CreateFolderPath(const std::string& base, const std::string& relative);

// Writes the bytes as a new file of that path; whatever had that name before, a symbolic link
// included, is replaced rather than written through. Nothing when the file was written, else
// the system's reason why not; no part of the file is left then.
std::optional<std::string> WriteMemberFile(const std::string& path, std::string_view data);
