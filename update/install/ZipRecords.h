#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The three records of the container as the reader uses them. 32-bit sizes and offsets are
// signed, so a value above 2 GiB reads as negative and is refused where it is used; 16-bit
// lengths and counts are unsigned.

constexpr int64_t EndRecordSize = 22;
constexpr int64_t CentralEntrySize = 46;
constexpr int64_t LocalHeaderSize = 30;

constexpr uint32_t EndRecordSignature = 0x06054B50;
constexpr uint32_t CentralEntrySignature = 0x02014B50;
constexpr uint32_t LocalHeaderSignature = 0x04034B50;

struct EndRecord {
    uint16_t ThisDisk = 0;
    uint16_t CentralDirectoryDisk = 0;
    uint16_t TotalEntries = 0;
    int32_t CentralDirectoryOffset = 0;
};

struct CentralEntry {
    uint16_t CompressionMethod = 0;
    int32_t UncompressedSize = 0;
    uint16_t NameLength = 0;
    uint16_t ExtraLength = 0;
    uint16_t CommentLength = 0;
    int32_t LocalHeaderOffset = 0;
    std::string Name; // folders separated by "/", whichever separator the archive used
};

struct LocalHeader {
    uint32_t Crc32 = 0;
    int32_t CompressedSize = 0;
    uint16_t NameLength = 0;
    uint16_t ExtraLength = 0;
};

uint32_t ReadUint32(std::string_view bytes, size_t at);

// Each parses the fixed part of its record; nothing when the bytes are short or the
// signature is wrong.
std::optional<EndRecord> ParseEndRecord(std::string_view bytes);
std::optional<CentralEntry> ParseCentralEntry(std::string_view bytes);
std::optional<LocalHeader> ParseLocalHeader(std::string_view bytes);
