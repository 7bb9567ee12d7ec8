#pragma once

#include <filesystem>

// Lines end where the records of a list end: at CR LF, LF or a lone CR.

// The number of lines of a text file; a last line without line end counts. 0 for a file
// that cannot be read.
int CountLines(const std::filesystem::path& file);

// Rewrites the file without its last line, every kept line ending in CR LF. A missing file
// is left alone. False when the file could not be rewritten.
bool RemoveLastLine(const std::filesystem::path& file);
