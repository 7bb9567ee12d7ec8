#include "update/source/DetachedSignature.h"
#include "update/source/PublicKey.h"

#include <algorithm>
#include <cstdlib>

// Reads arbitrary bytes both as a public key and as a detached signature. Beyond the
// sanitizers, it checks that each text accepted is the one text of what was read: written
// back it is the input (less the blanks around a key, or CR before LF in a signature) and
// read again it is the same value; and that a refusal always says why.

namespace {

bool OnlyBlanks(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

bool IsTheKeyLineWithBlanks(std::string_view text, const std::string& line)
{
    std::size_t at = text.find(line);
    return at != std::string_view::npos && OnlyBlanks(text.substr(0, at)) && OnlyBlanks(text.substr(at + line.size()));
}

std::string WithLfLineEnds(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            result += text[i];
    }
    if (!result.ends_with('\n'))
        result += '\n';
    return result;
}

void CheckKey(std::string_view text)
{
    ParsedPublicKey parsed = ParsePublicKey(text);
    if (!parsed.key) {
        if (parsed.reason.empty())
            std::abort();
        return;
    }
    std::string line = PublicKeyText(*parsed.key);
    if (!IsTheKeyLineWithBlanks(text, line) || ParsePublicKey(line).key != parsed.key)
        std::abort();
}

void CheckSignature(std::string_view text)
{
    ParsedSignature parsed = ParseSignature(text);
    if (!parsed.signature) {
        if (parsed.reason.empty())
            std::abort();
        return;
    }
    std::string written = SignatureText(*parsed.signature);
    if (written != WithLfLineEnds(text) || ParseSignature(written).signature != parsed.signature)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckKey(text);
    CheckSignature(text);
    return 0;
}
