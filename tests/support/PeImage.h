/*
 * Builds in memory the smallest set of PE structures that leads a reader to a file version, for
 * 32-bit or 64-bit layouts. The constructor writes the headers first, then grows the buffer and
 * fills the resource section from its directories down to the version block. Bytes and Put32 let a
 * caller alter the finished image.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A little PE image: headers, one ".rsrc" section, and in it a resource tree leading to a
// version block whose fixed record holds the four words.
class PeImage {
public:
    PeImage(bool wide, std::array<std::uint16_t, 4> version) : bytes_(0x200, '\0')
    {
        Put16(0, 0x5A4D);
        Put32(0x3C, 0x40);
        Put32(0x40, 0x00004550);
        // The COFF header follows the four signature bytes at 0x40. The section header then starts
        // at 0x148 when wide and 0x138 when not, and its 40 bytes end well before SectionStart.
        const size_t coff = 0x44, optional = coff + 20, optionalSize = wide ? 240 : 224;
        Put16(coff, wide ? 0x8664 : 0x14C);
        Put16(coff + 2, 1);
        Put16(coff + 16, static_cast<std::uint16_t>(optionalSize));
        Put16(optional, wide ? 0x20B : 0x10B);
        const size_t directories = optional + (wide ? 112 : 96);
        Put32(directories - 4, 16);
        // Directory entries take 8 bytes each, so offset 16 is the third, the resource table.
        Put32(directories + 16, SectionAddress);
        Put32(directories + 20, SectionSize);
        const size_t section = optional + optionalSize;
        bytes_.replace(section, 5, ".rsrc");
        Put32(section + 8, SectionSize);
        Put32(section + 12, SectionAddress);
        Put32(section + 16, SectionSize);
        Put32(section + 20, SectionStart);

        // Must come before the writes below, since they index the buffer without growing it.
        bytes_.resize(SectionStart + SectionSize, '\0');
        // The high bit marks the target as another directory. Each directory takes 16 bytes plus
        // one 8-byte entry, hence the steps of 0x18.
        Directory(0x00, 16, 0x80000000 | 0x18);  // type: version
        Directory(0x18, 1, 0x80000000 | 0x30);   // name: 1
        Directory(0x30, 0x409, 0x48);            // language: a data entry
        // A data entry holds an address in the loaded image, not a section offset: 0x1058 here,
        // which is 0x258 in the file.
        Put32(SectionStart + 0x48, SectionAddress + 0x58);
        Put32(SectionStart + 0x4C, 92);
        const size_t block = SectionStart + 0x58;
        Put16(block, 92);
        Put16(block + 2, 52);
        std::string_view key = "VS_VERSION_INFO";
        for (size_t i = 0; i < key.size(); ++i)
            Put16(block + 6 + 2 * i, static_cast<std::uint16_t>(key[i]));
        // The key ends at 38 with its terminator and is padded to 40; the 52-byte record then ends
        // at 92, the block's length.
        Put32(block + 40, 0xFEEF04BD);
        Put32(block + 48, std::uint32_t(version[0]) << 16 | version[1]);
        Put32(block + 52, std::uint32_t(version[2]) << 16 | version[3]);
    }

    std::string& Bytes() { return bytes_; }

    // Writes little-endian whatever the host; the four bytes must already exist.
    void Put32(size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    }

    static constexpr size_t SectionStart = 0x200, SectionAddress = 0x1000, SectionSize = 0x100;

private:
    void Put16(size_t at, std::uint16_t value)
    {
        bytes_[at] = static_cast<char>(value);
        bytes_[at + 1] = static_cast<char>(value >> 8);
    }

    // A resource directory at the offset in the section with one numbered entry.
    void Directory(size_t at, std::uint32_t id, std::uint32_t target)
    {
        Put16(SectionStart + at + 14, 1);
        Put32(SectionStart + at + 16, id);
        Put32(SectionStart + at + 20, target);
    }

    std::string bytes_;
};
