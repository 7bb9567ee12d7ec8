#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The base64 of key and signature texts, in its strict form: standard alphabet, padded, no
// blanks, unused bits zero, so that every byte string has one text.

// Fills bytes from text when text is exactly their base64. Otherwise why not, to follow the
// name of the text: "is 55 characters long, not 56", "is not base64".
std::optional<std::string> DecodeBase64(std::string_view text, std::span<unsigned char> bytes);

std::string EncodeBase64(std::span<const unsigned char> bytes);
