#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The public key an update source is signed with, in the text form of a minisign public
// key: the base64 line of its ".pub" file, holding the algorithm "Ed", an 8-byte key id and
// the 32-byte Ed25519 key.

using KeyId = std::array<unsigned char, 8>;

struct PublicKey {
    KeyId keyId {};
    std::array<unsigned char, 32> key {};

    bool operator==(const PublicKey&) const = default;
};

struct ParsedPublicKey {
    std::optional<PublicKey> key;
    // When there is no key, why: "the key is not base64".
    std::string reason;
};

// Blanks and line ends around the line are ignored.
ParsedPublicKey ParsePublicKey(std::string_view text);

// The base64 line of the key.
std::string PublicKeyText(const PublicKey& key);

// The key id as minisign shows it: 16 upper-case hex digits of the little-endian number.
std::string KeyIdText(const KeyId& keyId);
