#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// One block of the debug log: the framed header with the given local time, the entries
// one per line, the framed footer; every line ends with CR LF.
std::string DebugLogBlock(const std::vector<std::string>& entries, const std::tm& localTime);

// Appends the block of the entries, stamped with the current local time, to the file,
// creating it; a link at its name is not followed. False when the file could not be written.
bool WriteDebugLog(const std::vector<std::string>& entries, const std::filesystem::path& file);
