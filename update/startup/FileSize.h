#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The size text of a file: "13 Bytes", "1.5 KB", "1024 KB", "1 MB". The size is the low
// 32 bits of the file's length taken as a signed number, so a missing file gives
// "-1 Bytes" and an empty path the empty text.
std::string FileSize(const std::filesystem::path& file);

// The size text of a given byte count, as above.
std::string SizeText(int32_t size);
