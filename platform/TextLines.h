#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a text file: its text and the line end that closed it ("\r\n", "\n", or
// empty for a last line without one).
struct TextLine {
    std::string text;
    std::string end;
};

// Splits at LF; a CR just before the LF belongs to the line end.
std::vector<TextLine> SplitLines(std::string_view bytes);

// Splits at CR LF, at LF and at a CR alone, each one line end.
std::vector<TextLine> SplitLinesAtAnyEnd(std::string_view bytes);

std::string JoinLines(const std::vector<TextLine>& lines);

// The line end a file uses, judged by its first line end; CR LF when it has none.
std::string LineEndOf(const std::vector<TextLine>& lines);

std::string_view TrimBlanks(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

// The number a text writes in decimal digits and nothing else; none when it is empty, holds
// anything else, or is too large.
std::optional<std::uint64_t> DecimalNumber(std::string_view text);
