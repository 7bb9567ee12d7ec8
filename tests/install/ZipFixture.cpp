/*
 * Builds the bytes of a ZIP archive in memory from a description of its members. Each member's
 * local header and data go straight into the result, while its central directory entry is gathered
 * in a second string that is appended afterwards, followed by the end record. A value set in the
 * description replaces just the field it belongs to, so the rest of the archive stays consistent
 * and a test can damage one thing at a time.
 */
#include "ZipFixture.h"

#include <zlib.h>

namespace {

// Writes the low byte first, as ZIP requires: 0x4B50 becomes 50 4B, the letters "PK".
void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

// The low half goes first, so 0x04034B50 comes out as 50 4B 03 04.
void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

uint32_t Crc(const std::string& content)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
}

} // namespace

std::string EndRecordBytes(uint16_t thisDisk, uint16_t centralDirectoryDisk, uint16_t entries,
                           uint32_t centralDirectorySize, int32_t centralDirectoryOffset,
                           const std::string& comment)
{
    std::string out;
    Put32(out, 0x06054B50);
    Put16(out, thisDisk);
    Put16(out, centralDirectoryDisk);
    // The count is written twice: the entries on this disk and the entries in total.
    Put16(out, entries);
    Put16(out, entries);
    Put32(out, centralDirectorySize);
    Put32(out, static_cast<uint32_t>(centralDirectoryOffset));
    Put16(out, static_cast<uint32_t>(comment.size()));
    return out + comment;
}

BuiltArchive BuildArchive(const FixtureArchive& archive)
{
    BuiltArchive built;
    std::string central;
    for (const auto& member : archive.members) {
        // Method 12, for example, is written in the header while the data stays plain.
        std::string data = member.method == 8 ? RawDeflate(member.content) : member.content;
        std::string localName = member.localName.value_or(member.name);
        // Taken over the content before compression. The central entry always gets this value;
        // localCrc changes the local header alone.
        uint32_t crc = Crc(member.content);
        // Must be read before the header is appended, while the size of the result is still the
        // position where this header will start.
        auto offset = static_cast<uint32_t>(member.localHeaderOffset.value_or(static_cast<int32_t>(built.bytes.size())));

        std::string& local = built.bytes;
        Put32(local, 0x04034B50);
        Put16(local, 20);
        Put16(local, 0);
        Put16(local, member.method);
        Put32(local, 0); // time and date
        Put32(local, member.localCrc.value_or(crc));
        Put32(local, static_cast<uint32_t>(member.localCompressedSize.value_or(static_cast<int32_t>(data.size()))));
        Put32(local, static_cast<uint32_t>(member.content.size()));
        Put16(local, static_cast<uint32_t>(localName.size()));
        Put16(local, 0);
        local += localName + data;

        Put32(central, member.centralSignature);
        Put16(central, member.versionMadeBy);
        Put16(central, 20);
        Put16(central, 0);
        Put16(central, member.method);
        Put32(central, 0);
        Put32(central, crc);
        Put32(central, static_cast<uint32_t>(data.size()));
        Put32(central, static_cast<uint32_t>(member.centralUncompressedSize.value_or(static_cast<int32_t>(member.content.size()))));
        Put16(central, static_cast<uint32_t>(member.name.size()));
        Put32(central, 0); // extra and comment lengths
        Put32(central, 0); // disk, internal attributes
        Put32(central, member.externalAttributes);
        Put32(central, offset);
        central += member.name;
    }
    auto centralStart = static_cast<int32_t>(built.bytes.size());
    // A central entry is 46 fixed bytes plus the name, as extra field and comment are empty. With
    // "first.txt" of 9 letters, the second entry starts 55 bytes after the first.
    for (size_t i = 0, at = 0; i < archive.members.size(); ++i) {
        built.centralEntryOffsets.push_back(centralStart + static_cast<int64_t>(at));
        at += 46 + archive.members[i].name.size();
    }
    built.bytes += central;
    built.bytes += EndRecordBytes(archive.thisDisk, archive.centralDirectoryDisk,
                                  static_cast<uint16_t>(archive.members.size()), static_cast<uint32_t>(central.size()),
                                  archive.centralDirectoryOffset.value_or(centralStart), archive.comment);
    return built;
}
