#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Texts that name files (lines of the lists, the history and the rollback indexes, settings,
// archive member names, the system folder) are bytes of the system's 8-bit code page, as on
// disk. A text becomes a path, and a path a text, only through these: the same bytes on
// POSIX; on Windows through the ANSI code page, where a character the code page lacks
// becomes "?", as the system's own 8-bit calls give it.

std::filesystem::path PathOfText(std::string_view text);

std::string TextOfPath(const std::filesystem::path& path);

// The separator of folders in texts that name paths: "\" on Windows, "/" elsewhere.
constexpr char TextPathSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// Every character the system reads as a separator of folders: "/", and on Windows "\" too.
constexpr std::string_view PathSeparators = TextPathSeparator == '/' ? "/" : "/\\";

// Whether two file names, or two paths as texts, name the same file as the system looks
// names up: without regard to letter case on Windows, byte for byte elsewhere.
bool SameFileName(std::string_view one, std::string_view other);
