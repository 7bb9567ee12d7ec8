#include "update/source/DetachedSignature.h"

#include "update/source/Base64.h"

#include <algorithm>

namespace {

constexpr std::string_view UntrustedPrefix = "untrusted comment: ";
constexpr std::string_view TrustedPrefix = "trusted comment: ";
constexpr std::string_view LegacyAlgorithm = "Ed";
constexpr std::string_view PreHashedAlgorithm = "ED";

constexpr std::size_t IdAt = LegacyAlgorithm.size();
constexpr std::size_t SignatureAt = IdAt + sizeof(KeyId);
constexpr std::size_t SignatureLineBytes = SignatureAt + sizeof(SignatureBytes);

ParsedSignature Refused(std::string reason)
{
    return {std::nullopt, std::move(reason)};
}

// Takes the lines off the front of a text one by one.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}

    // The next line without its line end, or why there is none fit to read.
    std::optional<std::string_view> Next(std::string& reason)
    {
        std::string name = "line " + std::to_string(++number_);
        if (rest_.empty()) {
            reason = name + " is missing";
            return std::nullopt;
        }
        std::size_t end = rest_.find('\n');
        std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.size() > MaxSignatureLine) {
            reason = name + " is longer than " + std::to_string(MaxSignatureLine) + " characters";
            return std::nullopt;
        }
        if (line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos) {
            reason = name + " holds a carriage return or a NUL byte";
            return std::nullopt;
        }
        return line;
    }

    bool AtEnd() const { return rest_.empty(); }
    int Number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
};

std::optional<std::string> CommentOf(LineReader& lines, std::string_view prefix, std::string& reason)
{
    std::optional<std::string_view> line = lines.Next(reason);
    if (!line)
        return std::nullopt;
    if (!line->starts_with(prefix)) {
        reason = "line " + std::to_string(lines.Number()) + " does not start with \"" + std::string(prefix) + "\"";
        return std::nullopt;
    }
    return std::string(line->substr(prefix.size()));
}

bool Base64Line(LineReader& lines, std::span<unsigned char> bytes, std::string& reason)
{
    std::optional<std::string_view> line = lines.Next(reason);
    if (!line)
        return false;
    if (std::optional<std::string> fault = DecodeBase64(*line, bytes)) {
        reason = "line " + std::to_string(lines.Number()) + " " + *fault;
        return false;
    }
    return true;
}

std::optional<SignedForm> FormOf(std::string_view algorithm)
{
    if (algorithm == LegacyAlgorithm)
        return SignedForm::Legacy;
    if (algorithm == PreHashedAlgorithm)
        return SignedForm::PreHashed;
    return std::nullopt;
}

} // namespace

ParsedSignature ParseSignature(std::string_view text)
{
    LineReader lines(text);
    std::string reason;
    DetachedSignature result;
    std::array<unsigned char, SignatureLineBytes> signatureLine;

    std::optional<std::string> untrusted = CommentOf(lines, UntrustedPrefix, reason);
    if (!untrusted || !Base64Line(lines, signatureLine, reason))
        return Refused(reason);
    std::string_view algorithm(reinterpret_cast<const char*>(signatureLine.data()), IdAt);
    std::optional<SignedForm> form = FormOf(algorithm);
    if (!form)
        return Refused("line 2 names an unknown signature algorithm");
    std::optional<std::string> trusted = CommentOf(lines, TrustedPrefix, reason);
    if (!trusted || !Base64Line(lines, result.globalSignature, reason))
        return Refused(reason);
    if (!lines.AtEnd())
        return Refused("the signature has more than four lines");

    result.form = *form;
    std::copy(signatureLine.begin() + IdAt, signatureLine.begin() + SignatureAt, result.keyId.begin());
    std::copy(signatureLine.begin() + SignatureAt, signatureLine.end(), result.signature.begin());
    result.untrustedComment = std::move(*untrusted);
    result.trustedComment = std::move(*trusted);
    return {std::move(result), ""};
}

std::string SignatureText(const DetachedSignature& signature)
{
    std::string_view algorithm = signature.form == SignedForm::Legacy ? LegacyAlgorithm : PreHashedAlgorithm;
    std::array<unsigned char, SignatureLineBytes> signatureLine;
    std::copy(algorithm.begin(), algorithm.end(), signatureLine.begin());
    std::copy(signature.keyId.begin(), signature.keyId.end(), signatureLine.begin() + IdAt);
    std::copy(signature.signature.begin(), signature.signature.end(), signatureLine.begin() + SignatureAt);
    return std::string(UntrustedPrefix) + signature.untrustedComment + "\n" + EncodeBase64(signatureLine) + "\n" +
           std::string(TrustedPrefix) + signature.trustedComment + "\n" + EncodeBase64(signature.globalSignature) +
           "\n";
}
