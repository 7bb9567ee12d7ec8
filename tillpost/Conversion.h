#pragma once

#include <array>
#include <cstdint>
#include <string>

// Maps each byte of a text field to the printer's character set; the table depends on the
// protocol type (0: upper case only, 1: both cases, Cyrillic lower case at 0xA0-0xBF).
using ConversionTable = std::array<uint8_t, 256>;

ConversionTable BuildConversionTable(int type);

void ConvertText(const ConversionTable& table, std::string& text, size_t from, size_t count);
