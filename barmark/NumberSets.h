#pragma once

#include <array>
#include <string_view>

// The EAN/UPC symbol patterns, one character per module: "1" a bar, "0" a space.

// Seven-module patterns of the digits 0 to 9 in one number set.
using NumberSet = std::array<std::string_view, 10>;

extern const NumberSet NumberSetA; // left half, odd parity
extern const NumberSet NumberSetB; // left half, even parity
extern const NumberSet NumberSetC; // right half

// For each leading digit of an EAN-13 code, the set ('A' or 'B') of each of the six left digits.
extern const std::array<std::string_view, 10> ParityTable;

inline constexpr std::string_view EdgeGuard = "101";
inline constexpr std::string_view CentreGuard = "01010";
inline constexpr std::string_view Ean13QuietFiller = "000000000";
inline constexpr std::string_view Ean8StartGuard = "000101";
inline constexpr std::string_view Ean8EndGuard = "101000";
