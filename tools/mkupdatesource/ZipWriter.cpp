/*
 * Builds a ZIP archive in memory in one pass. BuildZip appends each member's local header and
 * deflated data to the archive while it collects the matching central entries in a second string,
 * which follows the last member, with the end record behind it. Both headers of a member take
 * their shared fields from one string, so sizes, CRC and time cannot differ between them.
 */
#include "tools/mkupdatesource/ZipWriter.h"

#include <zlib.h>

#include <limits>

namespace {

constexpr std::uint16_t VersionNeeded = 20;
// Made by a Unix host (3), to the same version: the high 16 bits of the external
// attributes are then the file's mode.
constexpr std::uint16_t VersionMadeBy = 3 << 8 | VersionNeeded;
constexpr std::uint16_t Deflated = 8;
constexpr unsigned RegularFileType = 0100000;
constexpr std::int64_t LargestOffset = std::numeric_limits<std::int32_t>::max();

// Appends the low 16 bits, lowest byte first, whatever the host's own byte order. Through Put32,
// 0x04034B50 comes out as the bytes 50 4B 03 04, which begin with "PK".
void Put16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::uint32_t Crc32(const std::string& content)
{
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
}

// Packs date and time into bit fields, seconds in steps of two. 15 March 2024, 13:45:30 gives the
// date 44 << 9 | 3 << 5 | 15 = 0x586F and the time 13 << 11 | 45 << 5 | 15 = 0x6DAF, together
// 0x586F6DAF.
std::uint32_t DosDateTime(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    sys_days day = floor<days>(time);
    year_month_day date(day);
    if (date.year() < year(1980))
        return (1 << 5 | 1) << 16;
    hh_mm_ss clock(floor<seconds>(time - day));
    auto dosDate = static_cast<std::uint32_t>((static_cast<int>(date.year()) - 1980) << 9 |
                                              static_cast<unsigned>(date.month()) << 5 | static_cast<unsigned>(date.day()));
    auto dosTime = static_cast<std::uint32_t>(clock.hours().count() << 11 | clock.minutes().count() << 5 |
                                              clock.seconds().count() / 2);
    return dosDate << 16 | dosTime;
}

// The fields a local header and a central entry share, from "version needed" to the
// extra field length.
std::string CommonFields(const ZipMember& member, std::uint32_t crc, std::size_t compressedSize)
{
    std::string out;
    Put16(out, VersionNeeded);
    Put16(out, 0); // flags: no data descriptor, no encryption
    Put16(out, Deflated);
    Put32(out, DosDateTime(member.modified));
    Put32(out, crc);
    Put32(out, static_cast<std::uint32_t>(compressedSize));
    Put32(out, static_cast<std::uint32_t>(member.content.size()));
    Put16(out, static_cast<std::uint32_t>(member.name.size()));
    Put16(out, 0);
    return out;
}

} // namespace

std::string RawDeflate(const std::string& content)
{
    z_stream stream{};
    // Negative window bits make zlib leave out its own header and checksum, which a ZIP member
    // must not contain.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings above, so it is asked for after them; with that much room
    // a single deflate call can finish.
    std::string out(deflateBound(&stream, content.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

BuiltZip BuildZip(const std::vector<ZipMember>& members)
{
    BuiltZip built;
    std::string central;
    for (const ZipMember& member : members) {
        std::string data = RawDeflate(member.content);
        std::uint32_t crc = Crc32(member.content);
        // Taken before the local header is appended, since the central entry must point at the
        // header's first byte.
        auto offset = static_cast<std::int64_t>(built.bytes.size());
        std::string common = CommonFields(member, crc, data.size());

        Put32(built.bytes, 0x04034B50);
        built.bytes += common + member.name + data;

        Put32(central, 0x02014B50);
        Put16(central, VersionMadeBy);
        central += common;
        Put16(central, 0); // comment length
        Put16(central, 0); // disk number start
        Put16(central, 0); // internal attributes
        // The mode 0644 becomes 0100644, or 0x81A4, and is stored as 0x81A40000.
        Put32(central, (RegularFileType | (member.mode & 0777u)) << 16);
        Put32(central, static_cast<std::uint32_t>(offset));
        central += member.name;
    }
    auto centralOffset = static_cast<std::uint32_t>(built.bytes.size());
    built.bytes += central;
    Put32(built.bytes, 0x06054B50);
    Put16(built.bytes, 0); // this disk
    Put16(built.bytes, 0); // disk of the central directory
    Put16(built.bytes, static_cast<std::uint32_t>(members.size()));
    Put16(built.bytes, static_cast<std::uint32_t>(members.size()));
    Put32(built.bytes, static_cast<std::uint32_t>(central.size()));
    Put32(built.bytes, centralOffset);
    Put16(built.bytes, 0); // comment length
    // Each offset lies below the final size, so this one check at the end covers them all; the
    // bytes go, so no unusable archive is handed on.
    if (static_cast<std::int64_t>(built.bytes.size()) > LargestOffset) {
        built.bytes.clear();
        built.error = "larger than 2 GiB, more than the updater reads";
    }
    return built;
}
