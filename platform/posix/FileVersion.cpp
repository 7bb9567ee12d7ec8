#include "platform/FileVersion.h"

#include "platform/WholeFile.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

constexpr std::uint32_t FixedRecordSignature = 0xFEEF04BD;
constexpr size_t FixedRecordSize = 52;
constexpr std::uint32_t VersionResourceType = 16;

// Bounds-checked reads of numbers at offsets of a file's bytes.
class Bytes {
public:
    Bytes(std::string_view data, bool bigEndian = false) : data_(data), bigEndian_(bigEndian) {}

    std::optional<std::uint64_t> Number(std::uint64_t offset, int size) const
    {
        if (offset > data_.size() || data_.size() - offset < static_cast<std::uint64_t>(size))
            return std::nullopt;
        std::uint64_t number = 0;
        for (int i = 0; i < size; ++i) {
            int index = bigEndian_ ? i : size - 1 - i;
            number = number << 8 | static_cast<unsigned char>(data_[offset + static_cast<std::uint64_t>(index)]);
        }
        return number;
    }
    std::optional<std::uint32_t> U16(std::uint64_t offset) const { return Narrow(Number(offset, 2)); }
    std::optional<std::uint32_t> U32(std::uint64_t offset) const { return Narrow(Number(offset, 4)); }
    std::optional<std::uint64_t> U64(std::uint64_t offset) const { return Number(offset, 8); }

    std::string_view Text(std::uint64_t offset, std::uint64_t size) const
    {
        if (offset > data_.size())
            return {};
        return data_.substr(offset, size);
    }

private:
    static std::optional<std::uint32_t> Narrow(std::optional<std::uint64_t> number)
    {
        return number ? std::optional(static_cast<std::uint32_t>(*number)) : std::nullopt;
    }

    std::string_view data_;
    bool bigEndian_;
};

std::string VersionOfRecord(const Bytes& file, std::uint64_t offset)
{
    std::optional<std::uint32_t> signature = file.U32(offset);
    std::optional<std::uint32_t> high = file.U32(offset + 8);
    std::optional<std::uint32_t> low = file.U32(offset + 12);
    if (signature != FixedRecordSignature || !high || !low)
        return "";
    auto word = [](std::uint32_t bits) { return std::to_string(static_cast<std::int16_t>(bits & 0xFFFF)); };
    return word(*high >> 16) + "." + word(*high) + "." + word(*low >> 16) + "." + word(*low);
}

// The file offset of an address of a PE image, through its section table.
std::optional<std::uint64_t> PeOffset(const Bytes& file, std::uint64_t sections, std::uint32_t count, std::uint32_t address)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t header = sections + 40ull * i;
        std::optional<std::uint32_t> virtualSize = file.U32(header + 8), start = file.U32(header + 12),
                                     rawSize = file.U32(header + 16), rawStart = file.U32(header + 20);
        if (!virtualSize || !start || !rawSize || !rawStart)
            return std::nullopt;
        std::uint64_t end = std::uint64_t(*start) + std::max(*virtualSize, *rawSize);
        if (address >= *start && address < end)
            return std::uint64_t(*rawStart) + (address - *start);
    }
    return std::nullopt;
}

// The offset word of a resource directory's entry: the one with the id, or the first one.
std::optional<std::uint32_t> ResourceEntry(const Bytes& file, std::uint64_t directory, std::optional<std::uint32_t> id)
{
    std::optional<std::uint32_t> named = file.U16(directory + 12), numbered = file.U16(directory + 14);
    if (!named || !numbered)
        return std::nullopt;
    for (std::uint32_t i = 0; i < *named + *numbered; ++i) {
        std::uint64_t entry = directory + 16 + 8ull * i;
        std::optional<std::uint32_t> name = file.U32(entry);
        if (name && (!id || *name == *id))
            return file.U32(entry + 4);
    }
    return std::nullopt;
}

std::string PeVersion(const Bytes& file)
{
    std::optional<std::uint32_t> peHeader = file.U32(0x3C);
    if (!peHeader || file.Text(*peHeader, 4) != std::string_view("PE\0\0", 4))
        return "";
    std::uint64_t coff = *peHeader + 4ull, optional = coff + 20;
    std::optional<std::uint32_t> sectionCount = file.U16(coff + 2), optionalSize = file.U16(coff + 16),
                                 magic = file.U16(optional);
    if (!sectionCount || !optionalSize || !magic || (*magic != 0x10B && *magic != 0x20B))
        return "";
    std::uint64_t directories = optional + (*magic == 0x10B ? 96 : 112);
    std::optional<std::uint32_t> directoryCount = file.U32(directories - 4);
    std::optional<std::uint32_t> resourceAddress = file.U32(directories + 2 * 8);
    std::uint64_t sections = optional + *optionalSize;
    if (!directoryCount || *directoryCount < 3 || !resourceAddress || *resourceAddress == 0)
        return "";
    std::optional<std::uint64_t> resources = PeOffset(file, sections, *sectionCount, *resourceAddress);
    if (!resources)
        return "";

    // Three levels: the type (version), the name and the language, of which the first.
    constexpr std::uint32_t Subdirectory = 0x80000000;
    std::optional<std::uint32_t> entry = ResourceEntry(file, *resources, VersionResourceType);
    for (int level = 0; level < 2 && entry && (*entry & Subdirectory); ++level)
        entry = ResourceEntry(file, *resources + (*entry & ~Subdirectory), std::nullopt);
    if (!entry || (*entry & Subdirectory))
        return "";
    std::optional<std::uint32_t> dataAddress = file.U32(*resources + *entry);
    std::optional<std::uint64_t> data = dataAddress ? PeOffset(file, sections, *sectionCount, *dataAddress) : std::nullopt;
    if (!data)
        return "";

    // The version block: its length, the record's length, a type word, the key
    // "VS_VERSION_INFO" in UTF-16 with its terminator, padding to four bytes, the record.
    std::optional<std::uint32_t> recordLength = file.U16(*data + 2);
    constexpr std::uint64_t RecordStart = 40;
    if (!recordLength || *recordLength < FixedRecordSize)
        return "";
    return VersionOfRecord(file, *data + RecordStart);
}

std::string ElfVersion(std::string_view bytes)
{
    const bool wide = bytes[4] == 2;
    if ((bytes[4] != 1 && !wide) || (bytes[5] != 1 && bytes[5] != 2))
        return "";
    Bytes file(bytes, bytes[5] == 2);
    auto address = [&](std::uint64_t offset) { return wide ? file.U64(offset) : file.Number(offset, 4); };
    std::optional<std::uint64_t> sections = address(wide ? 0x28 : 0x20);
    std::optional<std::uint32_t> entrySize = file.U16(wide ? 0x3A : 0x2E), count = file.U16(wide ? 0x3C : 0x30),
                                 namesIndex = file.U16(wide ? 0x3E : 0x32);
    if (!sections || !entrySize || !count || !namesIndex || *namesIndex >= *count)
        return "";
    const std::uint64_t offsetField = wide ? 0x18 : 0x10, sizeField = wide ? 0x20 : 0x14;
    std::optional<std::uint64_t> names = address(*sections + std::uint64_t(*namesIndex) * *entrySize + offsetField);
    if (!names)
        return "";
    constexpr std::string_view Wanted(".fileversion\0", 13);
    constexpr std::uint32_t NoBits = 8;
    for (std::uint32_t i = 0; i < *count; ++i) {
        std::uint64_t header = *sections + std::uint64_t(i) * *entrySize;
        std::optional<std::uint32_t> name = file.U32(header), type = file.U32(header + 4);
        std::optional<std::uint64_t> offset = address(header + offsetField), size = address(header + sizeField);
        if (name && type && offset && size && *type != NoBits && *size >= FixedRecordSize
            && file.Text(*names + *name, Wanted.size()) == Wanted)
            return VersionOfRecord(Bytes(bytes), *offset);
    }
    return "";
}

} // namespace

std::string GetFileVersionText(const std::filesystem::path& file)
{
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes || bytes->size() < 64)
        return "";
    if (bytes->starts_with("MZ"))
        return PeVersion(Bytes(*bytes));
    if (bytes->starts_with("\x7f" "ELF"))
        return ElfVersion(*bytes);
    return "";
}
