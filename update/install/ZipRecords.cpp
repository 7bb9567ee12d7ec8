#include "update/install/ZipRecords.h"

namespace {

constexpr unsigned UnixHost = 3;
// The file type and permission fields of a Unix mode, as ZIP writers store it.
constexpr unsigned FileTypeMask = 0170000;
constexpr unsigned PlainFileType = 0100000;
constexpr unsigned PermissionMask = 0777;

uint16_t ReadUint16(std::string_view bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
}

int32_t ReadInt32(std::string_view bytes, size_t at)
{
    return static_cast<int32_t>(ReadUint32(bytes, at));
}

bool HasRecord(std::string_view bytes, int64_t size, uint32_t signature)
{
    return static_cast<int64_t>(bytes.size()) >= size && ReadUint32(bytes, 0) == signature;
}

} // namespace

uint32_t ReadUint32(std::string_view bytes, size_t at)
{
    return static_cast<uint32_t>(ReadUint16(bytes, at)) | static_cast<uint32_t>(ReadUint16(bytes, at + 2)) << 16;
}

std::optional<EndRecord> ParseEndRecord(std::string_view bytes)
{
    if (!HasRecord(bytes, EndRecordSize, EndRecordSignature))
        return std::nullopt;
    EndRecord record;
    record.ThisDisk = ReadUint16(bytes, 4);
    record.CentralDirectoryDisk = ReadUint16(bytes, 6);
    record.TotalEntries = ReadUint16(bytes, 10);
    record.CentralDirectoryOffset = ReadInt32(bytes, 16);
    return record;
}

std::optional<CentralEntry> ParseCentralEntry(std::string_view bytes)
{
    if (!HasRecord(bytes, CentralEntrySize, CentralEntrySignature))
        return std::nullopt;
    CentralEntry entry;
    entry.VersionMadeBy = ReadUint16(bytes, 4);
    entry.CompressionMethod = ReadUint16(bytes, 10);
    entry.UncompressedSize = ReadInt32(bytes, 24);
    entry.NameLength = ReadUint16(bytes, 28);
    entry.ExtraLength = ReadUint16(bytes, 30);
    entry.CommentLength = ReadUint16(bytes, 32);
    entry.ExternalAttributes = ReadUint32(bytes, 38);
    entry.LocalHeaderOffset = ReadInt32(bytes, 42);
    return entry;
}

std::optional<unsigned> UnixPermissions(const CentralEntry& entry)
{
    unsigned mode = entry.ExternalAttributes >> 16;
    unsigned type = mode & FileTypeMask;
    if (entry.VersionMadeBy >> 8 != UnixHost || mode == 0 || (type != 0 && type != PlainFileType))
        return std::nullopt;
    return mode & PermissionMask;
}

std::optional<LocalHeader> ParseLocalHeader(std::string_view bytes)
{
    if (!HasRecord(bytes, LocalHeaderSize, LocalHeaderSignature))
        return std::nullopt;
    LocalHeader header;
    header.Crc32 = ReadUint32(bytes, 14);
    header.CompressedSize = ReadInt32(bytes, 18);
    header.NameLength = ReadUint16(bytes, 26);
    header.ExtraLength = ReadUint16(bytes, 28);
    return header;
}
