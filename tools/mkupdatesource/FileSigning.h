#pragma once

#include <filesystem>
#include <string>

// Detached signatures beside the files of a source: FILE + ".minisig", made by minisign.

std::filesystem::path SignatureOf(const std::filesystem::path& file);

// Runs minisign -S -s KEYFILE -m FILE, which asks for the key's password on the terminal
// when the key has one. Empty when the signature was made, else why not.
std::string SignFile(const std::filesystem::path& keyFile, const std::filesystem::path& file);
