#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// libsodium, started once for the whole program, and its base64 codec in the strict form
// that key and signature texts use.

// False when libsodium could not be started; nothing can be verified then.
bool SodiumReady();

// Fills bytes from text when text is exactly their base64: standard alphabet, padded, no
// blanks, unused bits zero, so every byte string has one text. Otherwise why not, to follow
// the name of the text: "is 55 characters long, not 56", "is not base64".
std::optional<std::string> DecodeBase64(std::string_view text, std::span<unsigned char> bytes);

std::string EncodeBase64(std::span<const unsigned char> bytes);
