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
    uint16_t VersionMadeBy = 0; // high byte: the host system of the writer
    uint16_t CompressionMethod = 0;
    int32_t UncompressedSize = 0;
    uint16_t NameLength = 0;
    uint16_t ExtraLength = 0;
    uint16_t CommentLength = 0;
    uint32_t ExternalAttributes = 0; // from a Unix host, the high 16 bits are the file's mode
    int32_t LocalHeaderOffset = 0;
    std::string Name; // folders separated as member names are, whichever separator the archive used
};

struct LocalHeader {
    uint32_t Crc32 = 0;
    int32_t CompressedSize = 0;
    uint16_t NameLength = 0;
    uint16_t ExtraLength = 0;
};

uint32_t ReadUint32(std::string_view bytes, size_t at);

// The permission bits (rwx of owner, group and others, never set-id or sticky) that an entry
// made on a Unix host gives its file. Nothing for an entry from another host, one whose mode
// is all zero, and one whose mode names anything but a plain file (a symbolic link, a folder,
// a device): its bytes are still written as a plain file, but the link's rwxrwxrwx must not
// become a plain file's. A mode with no file type at all counts as a plain file's.
std::optional<unsigned> UnixPermissions(const CentralEntry& entry);

// Each parses the fixed part of its record; nothing when the bytes are short or the
// signature is wrong.
std::optional<EndRecord> ParseEndRecord(std::string_view bytes);
std::optional<CentralEntry> ParseCentralEntry(std::string_view bytes);
std::optional<LocalHeader> ParseLocalHeader(std::string_view bytes);
