#include "tillpost/Conversion.h"

#include <algorithm>

ConversionTable BuildConversionTable(int type)
{
    ConversionTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        int mapped = 0x20;
        if (byte == 0)
            mapped = 0;
        else if (byte >= 0x21 && byte <= 0x60)
            mapped = byte;
        else if (byte >= 0x61 && byte <= 0x7A)
            mapped = type == 0 ? byte - 0x20 : byte;
        else if (byte >= 0xC0 && byte <= 0xDF)
            mapped = byte - 0x40;
        else if (byte >= 0xE0)
            mapped = type == 0 ? byte - 0x60 : byte - 0x40;
        table[static_cast<size_t>(byte)] = static_cast<uint8_t>(mapped);
    }
    return table;
}

void ConvertText(const ConversionTable& table, std::string& text, size_t from, size_t count)
{
    size_t end = std::min(text.size(), from + count);
    for (size_t i = from; i < end; ++i)
        text[i] = static_cast<char>(table[static_cast<uint8_t>(text[i])]);
}
