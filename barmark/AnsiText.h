#pragma once

// Callers hand the library text in the East European 8-bit code page of the till (the one
// of the digits' font, character set 238): one character per byte.
char16_t AnsiToUtf16(char byte);
