#pragma once

#include <string>
#include <string_view>

// Callers hand the library text in the East European 8-bit code page of the till (the one
// of the digits' font, character set 238): one character per byte.
std::u16string AnsiToUtf16(std::string_view bytes);
