#pragma once

#include "tools/mkupdatesource/ZipWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Hand-built archives for what real tools never write: every field the reader looks at can
// be set to a wrong value. Unset fields get the values a correct archive has.

struct FixtureMember {
    std::string name{};
    std::string content{};
    uint16_t method = 8; // 8 deflates the content; any other value stores it as it is
    std::optional<uint32_t> localCrc{};
    std::optional<int32_t> localCompressedSize{};
    std::optional<int32_t> centralUncompressedSize{};
    std::optional<int32_t> localHeaderOffset{};
    std::optional<std::string> localName{};
    uint32_t centralSignature = 0x02014B50;
    uint16_t versionMadeBy = 20;     // high byte 0: made on a FAT host, so no Unix mode
    uint32_t externalAttributes = 0; // from a Unix host, the mode in the high 16 bits
};

struct FixtureArchive {
    std::vector<FixtureMember> members{};
    uint16_t thisDisk = 0;
    uint16_t centralDirectoryDisk = 0;
    std::optional<int32_t> centralDirectoryOffset{};
    std::string comment{};
};

struct BuiltArchive {
    std::string bytes{};
    std::vector<int64_t> centralEntryOffsets;
};

BuiltArchive BuildArchive(const FixtureArchive& archive);

// A 22-byte end record followed by its comment.
std::string EndRecordBytes(uint16_t thisDisk, uint16_t centralDirectoryDisk, uint16_t entries,
                           uint32_t centralDirectorySize, int32_t centralDirectoryOffset,
                           const std::string& comment);
