#include "platform/win32/CommandLine.h"

namespace {

void AppendQuoted(std::wstring& line, const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote.
        line.append(character == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += character;
    }
    // The closing quote follows: every backslash before it is doubled.
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

} // namespace

std::optional<std::wstring> CommandLineOf(const std::vector<std::wstring>& arguments)
{
    if (arguments.empty() || arguments[0].find(L'"') != std::wstring::npos)
        return std::nullopt;
    std::wstring line = L'"' + arguments[0] + L'"';
    for (size_t i = 1; i < arguments.size(); ++i) {
        line += L' ';
        AppendQuoted(line, arguments[i]);
    }
    return line;
}
