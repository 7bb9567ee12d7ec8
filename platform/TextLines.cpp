#include "platform/TextLines.h"

#include <algorithm>
#include <charconv>

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Where the next line end of a text is, and how long it is; at npos when there is none.
struct LineEnd {
    size_t at;
    size_t length;
};

template <typename FindEnd>
std::vector<TextLine> SplitAt(std::string_view bytes, FindEnd findEnd)
{
    std::vector<TextLine> lines;
    while (!bytes.empty()) {
        LineEnd end = findEnd(bytes);
        if (end.at == std::string_view::npos) {
            lines.push_back({std::string(bytes), ""});
            break;
        }
        lines.push_back({std::string(bytes.substr(0, end.at)), std::string(bytes.substr(end.at, end.length))});
        bytes.remove_prefix(end.at + end.length);
    }
    return lines;
}

} // namespace

std::vector<TextLine> SplitLines(std::string_view bytes)
{
    return SplitAt(bytes, [](std::string_view rest) {
        size_t lf = rest.find('\n');
        if (lf == std::string_view::npos)
            return LineEnd{lf, 0};
        size_t at = lf > 0 && rest[lf - 1] == '\r' ? lf - 1 : lf;
        return LineEnd{at, lf + 1 - at};
    });
}

std::vector<TextLine> SplitLinesAtAnyEnd(std::string_view bytes)
{
    return SplitAt(bytes, [](std::string_view rest) {
        size_t at = rest.find_first_of("\r\n");
        bool crLf = at != std::string_view::npos && rest.substr(at, 2) == "\r\n";
        return LineEnd{at, crLf ? size_t{2} : size_t{1}};
    });
}

std::string JoinLines(const std::vector<TextLine>& lines)
{
    std::string bytes;
    for (const TextLine& line : lines)
        bytes += line.text + line.end;
    return bytes;
}

std::string LineEndOf(const std::vector<TextLine>& lines)
{
    for (const TextLine& line : lines)
        if (!line.end.empty())
            return line.end;
    return "\r\n";
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string ToLowerAscii(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), LowerAscii);
    return result;
}

std::string ToUpperAscii(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), UpperAscii);
    return result;
}

std::optional<std::uint64_t> DecimalNumber(std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
