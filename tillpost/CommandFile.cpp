#include "tillpost/CommandFile.h"

#include "tillpost/ErrorCodes.h"

#include <algorithm>
#include <fstream>

namespace {

constexpr size_t LineBufferSize = 300;

bool IsDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

bool IsText(char byte)
{
    return static_cast<uint8_t>(byte) >= 0x20;
}

// Positions from..to (inclusive) all pass the test.
template <typename Test>
bool All(std::string_view line, size_t from, size_t to, Test test)
{
    return std::all_of(line.begin() + static_cast<long>(from), line.begin() + static_cast<long>(to) + 1, test);
}

bool IsTaxFlag(char byte)
{
    return byte == '0' || byte == '2';
}

bool IsModelKeyword(std::string_view line)
{
    return line == "BELUN" || line == "TOVA";
}

bool IsEndLine(std::string_view line)
{
    return line.starts_with("END BELUN") || line.starts_with("END TOVA");
}

// The payload: the command letter, then positions 1 to last of the line, padded with blanks
// to width when one is given.
std::string Payload(char letter, std::string_view line, size_t last, size_t width = 0)
{
    std::string payload(1, letter);
    payload += line.substr(1, last);
    if (payload.size() < width + 1)
        payload.resize(width + 1, ' ');
    return payload;
}

void Convert(const ConversionTable* conversion, std::string& payload, size_t from, size_t count)
{
    if (conversion)
        ConvertText(*conversion, payload, from, count);
}

} // namespace

std::optional<std::string> CommandFileLines::Next()
{
    using Traits = std::streambuf::traits_type;
    if (Traits::eq_int_type(input_.sgetc(), Traits::eof()))
        return std::nullopt;
    std::string line;
    while (line.size() < LineBufferSize - 1) {
        Traits::int_type next = input_.sbumpc();
        if (Traits::eq_int_type(next, Traits::eof()))
            break;
        char byte = Traits::to_char_type(next);
        if (byte == '\r' && Traits::eq_int_type(input_.sgetc(), Traits::to_int_type('\n')))
            byte = Traits::to_char_type(input_.sbumpc());
        line += byte;
        if (byte == '\n')
            break;
    }
    return line;
}

std::string WithoutLastCharacter(std::string line)
{
    if (!line.empty())
        line.pop_back();
    return line;
}

bool LineFollowsRules(std::string_view line)
{
    switch (line.front()) {
    case '*':
        return line.size() == 46 && All(line, 1, 24, IsText) && All(line, 25, 32, IsDigit) && IsTaxFlag(line[33]) &&
               All(line, 34, 42, IsDigit) && All(line, 44, 45, IsDigit);
    case '+':
    case '-':
        return line.size() == 11 && All(line, 1, 8, IsDigit) && IsTaxFlag(line[9]);
    case 'O':
        return line.size() == 11 && All(line, 2, 10, IsDigit);
    case 'S':
        return line.size() == 13 && All(line, 1, 8, IsDigit) && IsTaxFlag(line[9]) && All(line, 11, 12, IsDigit);
    case 'T':
        return line.size() == 17 && All(line, 1, 10, IsDigit) && All(line, 11, 16, IsText);
    case 'P':
    case 'p':
    case 'R':
    case 'r':
    case ';':
        return true;
    default:
        return false;
    }
}

std::optional<std::string> TranslateLine(std::string_view line, const ConversionTable* conversion)
{
    std::string payload;
    switch (line.front()) {
    case '*':
        payload = Payload('p', line, 45);
        Convert(conversion, payload, 1, 24);
        break;
    case '+':
    case '-':
        payload = "m" + std::string(line.substr(0, 11));
        break;
    case 'O':
        payload = Payload('f', line, 10);
        break;
    case 'S':
        payload = Payload('s', line, 12);
        break;
    case 'T':
        payload = Payload('q', line, 16);
        Convert(conversion, payload, 11, 6);
        break;
    case 'P':
        payload = Payload('t', line, 22, 22);
        Convert(conversion, payload, 1, 22);
        break;
    case 'p':
        payload = Payload('T', line, 39, 39);
        Convert(conversion, payload, 1, 39);
        break;
    case 'R':
        payload = std::string(line.substr(1));
        break;
    case 'r':
        payload = std::string(line.substr(1));
        Convert(conversion, payload, 0, payload.size());
        break;
    default:
        return std::nullopt;
    }
    return payload;
}

unsigned ValidateCommandFile(const std::filesystem::path& file, const ErrorReport& report)
{
    std::ifstream input(file, std::ios::binary);
    if (!input) {
        report(FileNotFound, 0);
        return 0;
    }
    CommandFileLines lines(input);
    std::optional<std::string> keyword = lines.Next();
    if (!keyword || !IsModelKeyword(WithoutLastCharacter(*keyword))) {
        report(InvalidFileFormat, 0);
        return 0;
    }
    unsigned counter = 2;
    for (;;) {
        std::string line;
        do {
            std::optional<std::string> read = lines.Next();
            if (!read) {
                report(InvalidFileFormat, 0);
                return 0;
            }
            line = WithoutLastCharacter(std::move(*read));
        } while (line.empty());
        if (!LineFollowsRules(line)) {
            report(ErrorOnLine, counter);
            return 0;
        }
        ++counter;
        if (line.front() == 'T') {
            std::optional<std::string> end = lines.Next();
            if (!end || !IsEndLine(*end)) {
                report(InvalidFileFormat, 0);
                return 0;
            }
            return counter;
        }
    }
}

bool SendCommandLines(const std::filesystem::path& file, unsigned count, const ConversionTable* conversion,
                      const std::function<bool(const std::string& payload)>& send, const ErrorReport& report)
{
    std::ifstream input(file, std::ios::binary);
    if (!input) {
        report(FileNotFound, 0);
        return false;
    }
    CommandFileLines lines(input);
    if (!lines.Next()) {
        report(InvalidFileFormat, 0);
        return false;
    }
    for (unsigned counter = 2; counter < count;) {
        std::optional<std::string> read = lines.Next();
        // The file changed since it was validated.
        if (!read) {
            report(InvalidFileFormat, 0);
            return false;
        }
        std::string line = WithoutLastCharacter(std::move(*read));
        if (line.empty())
            continue;
        std::optional<std::string> payload = TranslateLine(line, conversion);
        if (payload && !send(*payload))
            return false;
        ++counter;
    }
    return true;
}
