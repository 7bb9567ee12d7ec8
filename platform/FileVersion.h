#pragma once

#include <filesystem>
#include <string>

// The file version of a program or library, "major.minor.build.revision", each part the
// 16-bit word of the fixed file-version record written as a signed decimal number. The
// record comes from the version resource of a PE file, or from the ".fileversion" section
// of an ELF file, which holds the same 52-byte record. Empty when the file has none or
// cannot be read.
std::string GetFileVersionText(const std::filesystem::path& file);
