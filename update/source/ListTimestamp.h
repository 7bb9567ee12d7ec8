#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// The signed timestamp of the last update list the updater accepted, kept so that an older
// list is never taken after it.

// "index.timestamp" in the program folder.
std::filesystem::path ListTimestampFile(const std::filesystem::path& programFolder);

// None when no list with a timestamp was accepted yet (or the file holds no number).
std::optional<std::uint64_t> ReadListTimestamp(const std::filesystem::path& file);

// Rewrites the file atomically; false when it could not be written.
bool WriteListTimestamp(const std::filesystem::path& file, std::uint64_t timestamp);
