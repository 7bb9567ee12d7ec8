/*
 * Checks the encoder against a second construction of the symbols, made here from the ten
 * odd-parity patterns alone. RightHand inverts such a pattern, EvenParity reverses the inverted
 * one, and StandardEan13 joins them with quiet zones and guards into the expected string of
 * modules, where '1' is a bar. The tests compare check digits, whole EAN-13 and EAN-8 symbols and
 * single pattern sets with it.
 */
#include "barmark/EanEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The standard's odd-parity left-hand patterns; the other two sets follow from them.
const char* const OddParity[10] = {
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011",
};

// Swaps bars and spaces: 0 is 0001101 in odd parity and becomes 1110010 here.
std::string RightHand(int digit)
{
    std::string pattern = OddParity[digit];
    for (char& module : pattern)
        module = module == '1' ? '0' : '1';
    return pattern;
}

// The right-hand pattern read backwards: for 0, 1110010 becomes 0100111.
std::string EvenParity(int digit)
{
    std::string pattern = RightHand(digit);
    std::reverse(pattern.begin(), pattern.end());
    return pattern;
}

// Odd (O) or even (E) parity of the six left digits, by leading digit.
const char* const LeadingDigitParities[10] = {
    "OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE",
    "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO",
};

// Needs thirteen digits. The length is 9 quiet + 3 guard + 42 + 5 middle + 42 + 3 guard + 9 quiet
// = 113 modules.
std::string StandardEan13(const std::string& digits13)
{
    std::string modules = "000000000101";
    for (int i = 1; i <= 6; ++i) {
        int digit = digits13[i] - '0';
        // The leading digit has no bars of its own; it selects the parity row. A leading 5 selects
        // OEEOOE, so in 5901234123457 the 9 is odd and the following 0 even.
        modules += LeadingDigitParities[digits13[0] - '0'][i - 1] == 'O' ? OddParity[digit] : EvenParity(digit);
    }
    modules += "01010";
    for (int i = 7; i <= 12; ++i)
        modules += RightHand(digits13[i] - '0');
    return modules + "101000000000";
}

// Keeps characters below 128 only, which is enough for the digits compared here.
std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

struct CheckDigitCase {
    std::u16string code;
    int checkDigit;
};

class CheckDigit : public testing::TestWithParam<CheckDigitCase> {};

TEST_P(CheckDigit, IsTheWeightedSumsComplement)
{
    EXPECT_EQ(Ean13CheckDigit(GetParam().code), GetParam().checkDigit);
}

// 590123412345 sums to 83 and gives 7. With X for the last 5, which weighs 3, the sum is 68 and
// gives 2. A sum of 0 must give 0, not 10.
INSTANTIATE_TEST_SUITE_P(Codes, CheckDigit,
    testing::Values(CheckDigitCase{u"590123412345", 7}, CheckDigitCase{u"400638133393", 1},
        CheckDigitCase{u"012345678901", 2}, CheckDigitCase{u"000000000000", 0},
        // Letters and spaces count as 0.
        CheckDigitCase{u"59012341234X", 2}, CheckDigitCase{u"5 0123412345", 4}));

class Ean13Symbol : public testing::TestWithParam<std::string> {};

TEST_P(Ean13Symbol, MatchesTheStandardsPatterns)
{
    const std::string& digits13 = GetParam();
    // The thirteenth digit is held back, so the encoder has to compute it for the text and modules
    // to match.
    std::u16string code(digits13.begin(), digits13.begin() + 12);

    EncodedSymbol symbol = Ean13Encode(code);

    EXPECT_EQ(Narrow(symbol.text), digits13);
    // Stops the test on a wrong length, as substr throws when it starts beyond the end.
    ASSERT_EQ(symbol.modules.size(), 113u);
    EXPECT_EQ(symbol.modules, StandardEan13(digits13));
    EXPECT_EQ(symbol.modules.substr(0, 9), "000000000");
    EXPECT_EQ(symbol.modules.substr(9, 3), "101");
    EXPECT_EQ(symbol.modules.substr(54, 5), "01010");
    EXPECT_EQ(symbol.modules.substr(101, 3), "101");
    EXPECT_EQ(symbol.modules.substr(104), "000000000");
}

// One code for every leading digit, so every row of the parity table is drawn.
INSTANTIATE_TEST_SUITE_P(Codes, Ean13Symbol,
    testing::Values("0123456789012", "1234567890128", "2345678901234", "3456789012340", "4006381333931",
        "5901234123457", "6789012345678", "7890123456784", "8901234567890", "9780201379624"));

// The trailing space stays in the printed text, unlike in EAN-8, where it is trimmed.
TEST(Ean13Encode, CountsNonDigitsAsZeroButPrintsThemAsGiven)
{
    EncodedSymbol letters = Ean13Encode(u"ABCDEFGHIJK ");
    EncodedSymbol zeros = Ean13Encode(u"000000000000");
    EXPECT_EQ(letters.text, u"ABCDEFGHIJK 0");
    EXPECT_EQ(letters.modules, zeros.modules);
}

TEST(Ean8Encode, EncodesFourAndFourAsGivenWithoutCheckingTheLastDigit)
{
    // The right check digit would be 4; the given 0 must be encoded and printed unchanged.
    EncodedSymbol symbol = Ean8Encode(u"96385070");

    EXPECT_EQ(symbol.text, u"96385070");
    ASSERT_EQ(symbol.modules.size(), 73u);
    std::string expected = "000101";
    for (char digit : std::string("9638"))
        expected += OddParity[digit - '0'];
    expected += "01010";
    for (char digit : std::string("5070"))
        expected += RightHand(digit - '0');
    expected += "101000";
    EXPECT_EQ(symbol.modules, expected);
}

TEST(Ean8Encode, TrimsBeforeHalving)
{
    // Seven digits remain and are halved as three and four, so the symbol has one pattern fewer
    // than usual.
    EncodedSymbol symbol = Ean8Encode(u"1234567 ");

    EXPECT_EQ(symbol.text, u"1234567");
    EXPECT_EQ(symbol.modules, "000101" + std::string(OddParity[1]) + OddParity[2] + OddParity[3] + "01010"
            + RightHand(4) + RightHand(5) + RightHand(6) + RightHand(7) + "101000");
}

TEST(PatternsForDigits, ConcatenatesTheSetsPatternsInOrder)
{
    EXPECT_EQ(PatternsForDigits(u"90", NumberSetC), RightHand(9) + RightHand(0));
    // A non-digit is encoded as 0 here as well.
    EXPECT_EQ(PatternsForDigits(u"x", NumberSetB), EvenParity(0));
    EXPECT_EQ(PatternsForDigits(u"", NumberSetA), "");
}

} // namespace
