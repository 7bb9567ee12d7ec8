#include "platform/Profile.h"

#include "platform/TextLines.h"
#include "platform/WholeFile.h"

#include <limits>
#include <optional>

namespace {

// A section header's name, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line)
{
    line = TrimBlanks(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    return TrimBlanks(line.substr(0, line.find(']')));
}

// Where the key of an entry line ends: the position of its "=", or nothing for a line that
// is no entry (a comment, a blank line, text without "=").
std::optional<size_t> EqualsSign(std::string_view line)
{
    std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return std::nullopt;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return equals;
}

bool IsKey(std::string_view line, std::string_view key)
{
    std::optional<size_t> equals = EqualsSign(line);
    return equals && EqualsIgnoringCase(TrimBlanks(line.substr(0, *equals)), TrimBlanks(key));
}

// Lines of the first matching section: the header's index and one past its last line.
struct SectionSpan {
    size_t header;
    size_t end;
};

std::optional<SectionSpan> FindSection(const std::vector<TextLine>& lines, std::string_view section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        std::optional<std::string_view> name = SectionName(lines[i].text);
        if (!name || !EqualsIgnoringCase(*name, TrimBlanks(section)))
            continue;
        size_t end = i + 1;
        while (end < lines.size() && !SectionName(lines[end].text))
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<TextLine>& lines, SectionSpan span, std::string_view key)
{
    for (size_t i = span.header + 1; i < span.end; ++i)
        if (IsKey(lines[i].text, key))
            return i;
    return std::nullopt;
}

std::optional<std::string> FindValue(const std::filesystem::path& file, std::string_view section,
                                     std::string_view key)
{
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes)
        return std::nullopt;
    std::vector<TextLine> lines = SplitLinesAtAnyEnd(*bytes);
    std::optional<SectionSpan> span = FindSection(lines, section);
    if (!span)
        return std::nullopt;
    std::optional<size_t> index = FindKey(lines, *span, key);
    if (!index)
        return std::nullopt;
    std::string_view line = lines[*index].text;
    std::string_view value = TrimBlanks(line.substr(*EqualsSign(line) + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Ends the last line when it has no line end, so that a line can follow it.
void CloseLastLine(std::vector<TextLine>& lines, const std::string& lineEnd)
{
    if (!lines.empty() && lines.back().end.empty())
        lines.back().end = lineEnd;
}

} // namespace

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                              std::string_view fallback)
{
    return FindValue(file, section, key).value_or(std::string(fallback));
}

long ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key, long fallback)
{
    std::optional<std::string> value = FindValue(file, section, key);
    if (!value)
        return fallback;
    std::string_view digits = *value;
    bool negative = !digits.empty() && digits.front() == '-';
    if (negative || (!digits.empty() && digits.front() == '+'))
        digits.remove_prefix(1);
    long number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            break;
        if (number > (std::numeric_limits<long>::max() - (c - '0')) / 10)
            return negative ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
        number = number * 10 + (c - '0');
    }
    return negative ? -number : number;
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value)
{
    std::error_code error;
    bool exists = std::filesystem::exists(file, error);
    std::optional<std::string> bytes = exists ? ReadWholeFile(file) : std::string();
    if (!bytes)
        return false;

    std::vector<TextLine> lines = SplitLinesAtAnyEnd(*bytes);
    std::string lineEnd = LineEndOf(lines);
    std::string entry = std::string(TrimBlanks(key)) + "=" + std::string(value);

    std::optional<SectionSpan> span = FindSection(lines, section);
    if (!span) {
        CloseLastLine(lines, lineEnd);
        lines.push_back({"[" + std::string(TrimBlanks(section)) + "]", lineEnd});
        lines.push_back({entry, lineEnd});
    } else if (std::optional<size_t> index = FindKey(lines, *span, key)) {
        std::string& line = lines[*index].text;
        line = line.substr(0, *EqualsSign(line) + 1) + std::string(value);
    } else {
        // After the last line of the section that is not blank, so the blank lines that
        // part it from the next section stay where they are.
        size_t at = span->end;
        while (at > span->header + 1 && TrimBlanks(lines[at - 1].text).empty())
            --at;
        if (lines[at - 1].end.empty())
            lines[at - 1].end = lineEnd;
        // The line end of the line before it, which ended the same lines before: a CR alone
        // before a blank line's LF would join the two into one line end.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), TextLine{entry, lines[at - 1].end});
    }
    return ReplaceFileAtomically(file, JoinLines(lines));
}
