#pragma once

#include "update/source/DetachedSignature.h"
#include "update/source/PublicKey.h"

#include <cstdint>
#include <filesystem>
#include <string>

// Whether a file fetched from an update source is what its publisher signed: the key id of
// the signature is the key's, the signature verifies over the file (or over its BLAKE2b-512
// hash), and the global signature verifies over the signature and the trusted comment.

struct SignatureCheck {
    bool ok = false;
    // When not ok, why: "the signature does not match the file".
    std::string reason;
    // When ok, the trusted comment the signature vouches for.
    std::string trustedComment;
};

// Ed25519 takes a legacy-signed message whole, so the file is then held in memory: larger
// files are refused, and are to be signed in the pre-hashed form, which is read piece by
// piece whatever its size.
constexpr std::uintmax_t MaxLegacySignedFile = std::uintmax_t {256} << 20;

// signatureFile holds the text of a detached signature, at most MaxSignatureText bytes.
SignatureCheck VerifyFileSignature(const PublicKey& key, const std::filesystem::path& file,
                                   const std::filesystem::path& signatureFile);

SignatureCheck VerifySignature(const PublicKey& key, const std::filesystem::path& file,
                               const DetachedSignature& signature);
