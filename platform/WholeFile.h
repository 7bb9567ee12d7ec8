#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Files are bytes: these read and replace whole files without any translation.

// The whole content, or nothing when the file cannot be read: a folder, or a read that
// failed, is no content rather than an empty or a short one.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Creates the file anew and writes the bytes straight into it: for a file that nothing reads
// before it is complete. The name must be free (an existing file or link of that name makes
// it fail), so nothing is ever written through a link; a file left half written is deleted.
// Nothing when the file was written, else the system's reason ("No space left on device").
std::optional<std::string> WriteNewFile(const std::filesystem::path& file, std::string_view bytes);

// Writes the bytes to a temporary file beside the target and renames it over the target,
// so a crash leaves either the old file or the new one, never half of one. An existing
// target keeps its permission bits. The new file and its name are on the disk when it
// returns true; false when the file could not be written, or its folder could not be
// flushed after the rename (the new file may stand in place then, but may not outlive a
// power cut). On Windows a read-only target, or one another program holds open, is not
// replaced (the system refuses the rename).
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The name pattern (six X's at its end, as mkstemp takes it) of the temporary file beside the
// target through which the target is replaced whole.
std::filesystem::path TemporaryPatternFor(const std::filesystem::path& target);

// Deletes, in the folder and below it, the temporary files of replacements that were cut off
// before they were renamed into place. Symbolic links are not followed.
void RemoveReplacementLeftovers(const std::filesystem::path& folder);

// For files made to be used at once and made again when lost, at little more than the
// kernel's own cost of the file: nothing is flushed to the disk. A name not in use gets a
// new file written in place. An existing file is replaced through a temporary file beside
// it, under a name of its own, renamed over it: a reader of the old file keeps reading it
// whole, no writer of the same name meets half of another's, and the new file has the old
// one's permission bits before it takes its place. The name is used as it stands (bytes of
// the ANSI code page on Windows, NUL-terminated). Safe to call from several threads at
// once. False, with nothing left behind, when the file cannot be written, and on Windows
// when an existing file is read-only or open in another program, which the system does not
// let be replaced.
bool WriteFileUnflushed(const char* name, std::string_view bytes);
