#include "update/ui/OleColor.h"

namespace {

std::uint32_t HighByte(OleColor color)
{
    return color.value >> 24;
}

} // namespace

std::optional<RgbColor> RgbOf(OleColor color)
{
    // 0x02 marks a colour to be matched in a palette; without one it is the plain value.
    if (HighByte(color) != 0x00 && HighByte(color) != 0x02)
        return std::nullopt;
    return RgbColor {static_cast<std::uint8_t>(color.value), static_cast<std::uint8_t>(color.value >> 8),
                     static_cast<std::uint8_t>(color.value >> 16)};
}

std::optional<SystemColor> SystemColorOf(OleColor color)
{
    std::uint32_t index = color.value & 0x00FFFFFFu;
    if (HighByte(color) != 0x80 || index > static_cast<std::uint32_t>(SystemColor::MenuBar) || index == 25)
        return std::nullopt;
    return static_cast<SystemColor>(index);
}
