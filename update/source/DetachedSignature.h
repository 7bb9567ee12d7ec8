#pragma once

#include "update/source/PublicKey.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A detached signature in the text of a minisign ".minisig" file, four lines:
//   untrusted comment: <text>
//   <base64 of the algorithm, the key id and the signature of the file>
//   trusted comment: <text>
//   <base64 of the global signature, over the file's signature followed by the trusted comment>
// Lines end in LF or CR LF; the last may have no line end.

// What the file's signature is over: algorithm "Ed" signs the file's bytes, "ED" their
// BLAKE2b-512 hash.
enum class SignedForm { Legacy, PreHashed };

using SignatureBytes = std::array<unsigned char, 64>;

struct DetachedSignature {
    SignedForm form = SignedForm::PreHashed;
    KeyId keyId {};
    SignatureBytes signature {};
    std::string untrustedComment; // the texts after "untrusted comment: " and
    std::string trustedComment;   // "trusted comment: "
    SignatureBytes globalSignature {};

    bool operator==(const DetachedSignature&) const = default;
};

// The longest line taken, without its line end: comments longer than any signing tool writes
// are refused before they cost anything.
constexpr std::size_t MaxSignatureLine = 8192;

// So the whole text is never longer than this.
constexpr std::size_t MaxSignatureText = 4 * (MaxSignatureLine + 2);

struct ParsedSignature {
    std::optional<DetachedSignature> signature;
    // When there is no signature, why: "line 2 is not base64".
    std::string reason;
};

// Strict: four lines, no more, each with its prefix or its exact base64 length; a carriage
// return other than in a line end, or a NUL byte, is refused.
ParsedSignature ParseSignature(std::string_view text);

// The text of the signature, lines ending in LF.
std::string SignatureText(const DetachedSignature& signature);
