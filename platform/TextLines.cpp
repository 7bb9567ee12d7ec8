#include "platform/TextLines.h"

#include <algorithm>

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

} // namespace

std::vector<TextLine> SplitLines(std::string_view bytes)
{
    std::vector<TextLine> lines;
    while (!bytes.empty()) {
        size_t lf = bytes.find('\n');
        if (lf == std::string_view::npos) {
            lines.push_back({std::string(bytes), ""});
            break;
        }
        size_t textEnd = lf > 0 && bytes[lf - 1] == '\r' ? lf - 1 : lf;
        lines.push_back({std::string(bytes.substr(0, textEnd)), std::string(bytes.substr(textEnd, lf + 1 - textEnd))});
        bytes.remove_prefix(lf + 1);
    }
    return lines;
}

std::vector<TextLine> SplitLinesAtAnyEnd(std::string_view bytes)
{
    std::vector<TextLine> lines;
    while (!bytes.empty()) {
        size_t end = bytes.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back({std::string(bytes), ""});
            break;
        }
        size_t next = bytes.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
        lines.push_back({std::string(bytes.substr(0, end)), std::string(bytes.substr(end, next - end))});
        bytes.remove_prefix(next);
    }
    return lines;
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
