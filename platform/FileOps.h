#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

// The file operations of the installation rules. Each returns false when the system
// refused it; the callers decide by the existence checks that follow.
//
// A file in use cannot be deleted or overwritten on the system these rules were made for,
// while Linux always allows it. HoldFileInUse makes a chosen file behave as in use for a
// while, so that the paths for files in use can be exercised.

bool FileExists(const std::filesystem::path& file);

// True when the path is an existing folder; any error gives false.
bool FolderExists(const std::filesystem::path& path);

// Copies the content and the permission bits through a temporary file beside the target,
// replacing the target whole.
bool CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Gives the file a second name; where that cannot be (another file system), copies it.
bool LinkOrCopyFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames the file onto the target, replacing it; across file systems it is copied and the
// original deleted. With why, the system's reason when it fails.
bool MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to);
bool MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& why);

// Deletes a file (never a folder). With why, the system's reason when it fails.
bool DeleteFile(const std::filesystem::path& file);
bool DeleteFile(const std::filesystem::path& file, std::error_code& why);

// Makes the file writable by its owner again (the "normal" attributes). This and
// SetFilePermissions change a plain file only, never what a link of that name leads to.
bool ResetAttributes(const std::filesystem::path& file);

// The rwx bits of owner, group and others; nothing when the file cannot be looked at.
std::optional<unsigned> FilePermissions(const std::filesystem::path& file);

// Sets the rwx bits of owner, group and others (set-id and sticky bits are cleared).
bool SetFilePermissions(const std::filesystem::path& file, unsigned permissions);

// From now until the given time has passed on the current clock, the file refuses to be
// deleted, overwritten or moved.
void HoldFileInUse(const std::filesystem::path& file, std::uint64_t milliseconds);

// Ends every hold.
void ReleaseHeldFiles();
