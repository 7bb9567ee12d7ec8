#include "update/source/PublicKey.h"

#include "update/source/Base64.h"
#include "update/source/Ed25519.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::string_view Algorithm = "Ed";
constexpr std::size_t IdAt = Algorithm.size();
constexpr std::size_t KeyAt = IdAt + sizeof(KeyId);
constexpr std::size_t KeyBytes = KeyAt + sizeof(PublicKey::key);

std::string_view WithoutBlanks(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

ParsedPublicKey Refused(std::string reason)
{
    return {std::nullopt, std::move(reason)};
}

} // namespace

ParsedPublicKey ParsePublicKey(std::string_view text)
{
    std::string_view line = WithoutBlanks(text);
    if (line.empty())
        return Refused("the key is empty");
    std::array<unsigned char, KeyBytes> bytes;
    if (std::optional<std::string> fault = DecodeBase64(line, bytes))
        return Refused("the key " + *fault);
    if (!std::equal(Algorithm.begin(), Algorithm.end(), bytes.begin()))
        return Refused("the key is not an Ed25519 key");
    PublicKey key;
    std::copy(bytes.begin() + IdAt, bytes.begin() + KeyAt, key.keyId.begin());
    std::copy(bytes.begin() + KeyAt, bytes.end(), key.key.begin());
    if (!IsSigningKey(key.key))
        return Refused("the key is not a point of the curve that can sign");
    return {key, ""};
}

std::string PublicKeyText(const PublicKey& key)
{
    std::array<unsigned char, KeyBytes> bytes;
    std::copy(Algorithm.begin(), Algorithm.end(), bytes.begin());
    std::copy(key.keyId.begin(), key.keyId.end(), bytes.begin() + IdAt);
    std::copy(key.key.begin(), key.key.end(), bytes.begin() + KeyAt);
    return EncodeBase64(bytes);
}

std::string KeyIdText(const KeyId& keyId)
{
    std::string text;
    for (auto byte = keyId.rbegin(); byte != keyId.rend(); ++byte) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", *byte);
        text += digits;
    }
    return text;
}
