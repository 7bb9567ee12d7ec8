#pragma once

#include <windows.h>

#include <filesystem>
#include <string_view>

// A file made new under a name no other file has, as mkstemp makes one on POSIX.
struct FreshFile {
    std::filesystem::path name;
    HANDLE handle = INVALID_HANDLE_VALUE; // open for writing; others may read it
};

// The last six characters of the pattern's name (X's) are drawn at random, and drawn again
// while a name is taken. No name and no handle, with the system's error set, when no file
// could be made.
FreshFile CreateFreshFile(const std::filesystem::path& pattern);

// Writes the bytes into a new file under a fresh name of the pattern; with `flushed` they
// are on the disk when it returns. The name, or empty, with nothing left behind, when the
// file could not be made or written.
std::filesystem::path WriteUnderFreshName(const std::filesystem::path& pattern, std::string_view bytes, bool flushed);
