#include "update/source/SignatureCheck.h"

#include "platform/EventPump.h"
#include "update/source/Blake2b.h"
#include "update/source/Ed25519.h"
#include "update/source/Gcrypt.h"

#include <fstream>
#include <functional>
#include <span>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Reading { Done, Unreadable, Stopped };

// Hands the file's bytes to take a piece at a time, pumping window events between pieces,
// until the end or until take answers false.
Reading ReadInPieces(const fs::path& file, const std::function<bool(std::span<const unsigned char>)>& take)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Reading::Unreadable;
    std::vector<char> piece(std::size_t {1} << 20);
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0 && !take({reinterpret_cast<const unsigned char*>(piece.data()), got}))
            return Reading::Stopped;
        PumpEvents();
    }
    return in.bad() ? Reading::Unreadable : Reading::Done;
}

// The whole file while it is no longer than limit.
Reading ReadUpTo(const fs::path& file, std::uintmax_t limit, std::string& bytes)
{
    return ReadInPieces(file, [&](std::span<const unsigned char> piece) {
        if (bytes.size() + piece.size() > limit)
            return false;
        bytes.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        return true;
    });
}

SignatureCheck Refused(std::string reason)
{
    return {false, std::move(reason), ""};
}

bool Verifies(const SignatureBytes& signature, std::span<const unsigned char> message, const PublicKey& key)
{
    return VerifiesEd25519(signature, message, key.key);
}

std::span<const unsigned char> BytesOf(std::string_view text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string LegacyLimitText()
{
    return std::to_string(MaxLegacySignedFile >> 20) + " MB";
}

// What the file's signature is over: the file itself, or its hash.
std::optional<std::string> SignedMessage(const fs::path& file, SignedForm form, std::string& reason)
{
    std::string message;
    if (form == SignedForm::Legacy) {
        // The size is looked at first so that a large file is refused without reading it,
        // and again while reading, for a file that grows meanwhile.
        std::error_code error;
        std::uintmax_t size = fs::file_size(file, error);
        Reading reading = Reading::Unreadable;
        if (!error)
            reading = size > MaxLegacySignedFile ? Reading::Stopped : ReadUpTo(file, MaxLegacySignedFile, message);
        if (reading == Reading::Done)
            return message;
        reason = reading == Reading::Stopped
                     ? "the file is larger than " + LegacyLimitText() + ", too large for a legacy signature"
                     : "the signed file cannot be read";
        return std::nullopt;
    }
    Blake2b512 hash;
    Reading reading = ReadInPieces(file, [&](std::span<const unsigned char> piece) {
        hash.Add(piece);
        return true;
    });
    if (reading != Reading::Done) {
        reason = "the signed file cannot be read";
        return std::nullopt;
    }
    std::optional<std::array<unsigned char, 64>> digest = hash.Digest();
    if (!digest) {
        reason = "the signed file cannot be hashed";
        return std::nullopt;
    }
    return std::string(digest->begin(), digest->end());
}

} // namespace

SignatureCheck VerifySignature(const PublicKey& key, const fs::path& file, const DetachedSignature& signature)
{
    if (!GcryptReady())
        return Refused("libgcrypt could not be started");
    if (signature.keyId != key.keyId)
        return Refused("the signature is by key " + KeyIdText(signature.keyId) + ", not by key " +
                       KeyIdText(key.keyId));
    std::string reason;
    std::optional<std::string> message = SignedMessage(file, signature.form, reason);
    if (!message)
        return Refused(reason);
    if (!Verifies(signature.signature, BytesOf(*message), key))
        return Refused("the signature does not match the file");
    std::string global(signature.signature.begin(), signature.signature.end());
    global += signature.trustedComment;
    if (!Verifies(signature.globalSignature, BytesOf(global), key))
        return Refused("the trusted comment does not match its signature");
    return {true, "", signature.trustedComment};
}

SignatureCheck VerifyFileSignature(const PublicKey& key, const fs::path& file, const fs::path& signatureFile)
{
    std::string text;
    Reading reading = ReadUpTo(signatureFile, MaxSignatureText, text);
    std::error_code error;
    if (reading == Reading::Unreadable && !fs::exists(signatureFile, error))
        return Refused("there is no signature file");
    if (reading == Reading::Unreadable)
        return Refused("the signature file cannot be read");
    if (reading == Reading::Stopped)
        return Refused("the signature file is larger than " + std::to_string(MaxSignatureText) + " bytes");
    ParsedSignature parsed = ParseSignature(text);
    if (!parsed.signature)
        return Refused("the signature file is malformed: " + parsed.reason);
    return VerifySignature(key, file, *parsed.signature);
}
