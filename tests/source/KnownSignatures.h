#pragma once

#include "platform/WholeFile.h"

#include <filesystem>
#include <string>

// A public key line and a signature of each form, made once with minisign over KnownSignedText
// (the secret key was thrown away); the signature fuzzer starts from the same files.

inline const char* const KnownSignedText = "index.dat of the seeds\n";
inline const char* const KnownKeyId = "8543C1999DBA4EBC";

inline std::string KnownSeed(const char* name)
{
    return ReadWholeFile(std::filesystem::path(SIGNATURE_SEEDS) / name).value_or("");
}

inline std::string KnownKeyLine()
{
    return KnownSeed("public-key.txt");
}

inline std::string KnownLegacySignature()
{
    return KnownSeed("legacy.minisig");
}

inline std::string KnownPreHashedSignature()
{
    return KnownSeed("prehashed.minisig");
}

// The text with every LF line end made CR LF, as a signature copied through Windows has.
inline std::string WithCrLf(const std::string& text)
{
    std::string result;
    for (char c : text)
        result += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return result;
}
