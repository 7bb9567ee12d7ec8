/*
 * Builds a symbol as a string of modules by appending one seven-module pattern per character
 * between the guards. Both encoders share the appending helper and differ in quiet space, guards
 * and choice of number sets. The leading EAN-13 digit gets no pattern of its own: it only picks
 * the sets of the six digits after it.
 */
#include "barmark/EanEncoder.h"

#include <algorithm>

namespace {

bool IsWhiteSpace(char16_t character)
{
    return character == u' ' || (character >= u'\t' && character <= u'\r');
}

std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

int Ean13CheckDigit(std::u16string_view text)
{
    int sum = 0;
    // Weights go by position from the left, 1 for odd and 3 for even, so "400638133393" sums to 20
    // + 3 * 23 = 89 and gives 1.
    for (size_t position = text.size(); position >= 1; --position) {
        int value = DigitValue(text[position - 1]);
        sum += position % 2 == 0 ? 3 * value : value;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return (10 - sum % 10) % 10;
}

EncodedSymbol Ean13Encode(std::u16string_view text)
{
    EncodedSymbol symbol;
    symbol.text.reserve(text.size() + 1);
    symbol.text = text;
    symbol.text += static_cast<char16_t>(u'0' + Ean13CheckDigit(text));
    std::u16string_view full = symbol.text;
    std::u16string_view left = full.substr(1, 6);
    // The clamp keeps substr from throwing when the text has fewer than six characters.
    std::u16string_view right = full.substr(std::min<size_t>(7, full.size()));
    std::string_view sets = ParityTable[DigitValue(full[0])];

    std::string& modules = symbol.modules;
    // For 12 characters: 9 + 3 + 42 + 5 + 42 + 3 + 9.
    modules.reserve(113);
    modules += Ean13QuietFiller;
    modules += EdgeGuard;
    for (size_t i = 0; i < left.size(); ++i)
        AppendPatternsForDigits(modules, left.substr(i, 1), sets[i] == 'A' ? NumberSetA : NumberSetB);
    modules += CentreGuard;
    AppendPatternsForDigits(modules, right, NumberSetC);
    modules += EdgeGuard;
    modules += Ean13QuietFiller;
    return symbol;
}

EncodedSymbol Ean8Encode(std::u16string_view text)
{
    std::u16string_view trimmed = Trimmed(text);
    // Rounds down, so an odd length puts the extra character in the right half.
    size_t half = trimmed.size() / 2;
    EncodedSymbol symbol;
    symbol.text = trimmed;
    std::string& modules = symbol.modules;
    modules.reserve(Ean8StartGuard.size() + 7 * trimmed.size() + CentreGuard.size() + Ean8EndGuard.size());
    modules += Ean8StartGuard;
    AppendPatternsForDigits(modules, trimmed.substr(0, half), NumberSetA);
    modules += CentreGuard;
    AppendPatternsForDigits(modules, trimmed.substr(half), NumberSetC);
    modules += Ean8EndGuard;
    return symbol;
}

std::string PatternsForDigits(std::u16string_view text, const NumberSet& set)
{
    std::string modules;
    modules.reserve(7 * text.size());
    AppendPatternsForDigits(modules, text, set);
    return modules;
}

void AppendPatternsForDigits(std::string& modules, std::u16string_view text, const NumberSet& set)
{
    for (char16_t character : text)
        modules += set[DigitValue(character)];
}
