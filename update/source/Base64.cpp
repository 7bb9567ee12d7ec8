#include "update/source/Base64.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::size_t EncodedLength(std::size_t bytes)
{
    return (bytes + 2) / 3 * 4;
}

} // namespace

std::optional<std::string> DecodeBase64(std::string_view text, std::span<unsigned char> bytes)
{
    // Only a text of the one right length is looked at, so a long one costs nothing.
    std::size_t length = EncodedLength(bytes.size());
    if (text.size() != length)
        return "is " + std::to_string(text.size()) + " characters long, not " + std::to_string(length);
    std::size_t padding = (3 - bytes.size() % 3) % 3;
    std::size_t digits = length - padding;
    if (text.substr(digits) != std::string_view("==").substr(0, padding))
        return "is not base64";
    std::uint32_t bits = 0;
    int held = 0;
    std::size_t filled = 0;
    for (char digit : text.substr(0, digits)) {
        std::size_t value = Alphabet.find(digit);
        if (value == std::string_view::npos)
            return "is not base64";
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes[filled++] = static_cast<unsigned char>(bits >> held);
            bits &= (1u << held) - 1;
        }
    }
    if (bits != 0)
        return "is not base64";
    return std::nullopt;
}

std::string EncodeBase64(std::span<const unsigned char> bytes)
{
    std::string text;
    text.reserve(EncodedLength(bytes.size()));
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::uint32_t group = std::uint32_t {bytes[at]} << 16;
        if (at + 1 < bytes.size())
            group |= std::uint32_t {bytes[at + 1]} << 8;
        if (at + 2 < bytes.size())
            group |= bytes[at + 2];
        std::size_t digits = std::min<std::size_t>(bytes.size() - at, 3) + 1;
        for (std::size_t digit = 0; digit < 4; ++digit)
            text += digit < digits ? Alphabet[(group >> (18 - 6 * digit)) & 0x3f] : '=';
    }
    return text;
}
