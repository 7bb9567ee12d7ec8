#pragma once

#include "barmark/NumberSets.h"

#include <string>
#include <string_view>

// Turns the digit text of a code into the modules of its EAN-13 or EAN-8 symbol, quiet
// space included. Nothing is rejected here: any character that is not a decimal digit
// counts as 0 and stays as it is in the printed text.

struct EncodedSymbol {
    std::u16string text;  // the human-readable text printed under the bars
    std::string modules;  // "1" a bar module, "0" a space module, left to right
};

// 0 to 9 for the characters "0" to "9", 0 for any other character.
inline int DigitValue(char16_t character)
{
    return character >= u'0' && character <= u'9' ? character - u'0' : 0;
}

// The check digit of a 12-character text.
int Ean13CheckDigit(std::u16string_view text);

// The 12 characters with their check digit appended, and the 113 modules of the symbol.
EncodedSymbol Ean13Encode(std::u16string_view text);

// The text trimmed of surrounding white space, and its modules (73 for 8 characters).
// The last character is encoded as it stands: no check digit is verified.
EncodedSymbol Ean8Encode(std::u16string_view text);

// The set's pattern for every character of the text, in order.
std::string PatternsForDigits(std::u16string_view text, const NumberSet& set);

// The same patterns appended to the modules: the encoders build their symbols with it.
void AppendPatternsForDigits(std::string& modules, std::u16string_view text, const NumberSet& set);
