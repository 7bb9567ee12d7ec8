#include "update/startup/Sodium.h"

#include <sodium.h>

#include <algorithm>

namespace {

// The characters of the text before its padding. Looked at here because libsodium's decoder
// (1.0.18) takes every byte from 0x80 up for "/", so one key would have many texts.
bool InAlphabet(std::string_view text)
{
    std::string_view digits = text.substr(0, text.find_last_not_of('=') + 1);
    return std::all_of(digits.begin(), digits.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    });
}

} // namespace

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<std::string> DecodeBase64(std::string_view text, std::span<unsigned char> bytes)
{
    // Only a text of the one right length is looked at, so a long one costs nothing.
    std::size_t length = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL) - 1;
    if (text.size() != length)
        return "is " + std::to_string(text.size()) + " characters long, not " + std::to_string(length);
    std::size_t decoded = 0;
    if (!InAlphabet(text) || !SodiumReady() ||
        sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &decoded, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        decoded != bytes.size())
        return "is not base64";
    return std::nullopt;
}

std::string EncodeBase64(std::span<const unsigned char> bytes)
{
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}
