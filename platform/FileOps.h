#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

// The file operations of the installation rules. Each returns false when the system
// refused it, as it does for a file in use (FileInUse.h); the callers decide by the
// existence checks that follow.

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
// Windows has only the read-only attribute for them: a read-only file has 0444, any other
// 0666.
std::optional<unsigned> FilePermissions(const std::filesystem::path& file);

// Sets the rwx bits of owner, group and others (set-id and sticky bits are cleared). On
// Windows the owner's write bit alone tells: without it the file is made read-only, with it
// writable; its other attributes stay.
bool SetFilePermissions(const std::filesystem::path& file, unsigned permissions);
