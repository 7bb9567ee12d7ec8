#pragma once

#include "tillpost/Conversion.h"

#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

// The receipt's command file: a model keyword line, body lines of the kinds below, a "T"
// total line and an end line. Lines are read as a 300-byte line buffer reads them: at most
// 299 bytes with the line end, CR LF counting as one line end; a longer line is split.
// Nothing is read beyond the line asked for, so a pass that stops early reads no further.
class CommandFileLines {
public:
    explicit CommandFileLines(std::istream& input) : input_(*input.rdbuf()) {}

    // The next line as read, line end included; nothing at the end of the file.
    std::optional<std::string> Next();

private:
    std::streambuf& input_;
};

// Every line loses its last character before it is examined: the line end, or for the
// first part of a split line its last data byte.
std::string WithoutLastCharacter(std::string line);

// Reports an error with its code and, for code 32, the line number.
using ErrorReport = std::function<void(int code, unsigned line)>;

// The validation pass over the whole file. Returns the counter the sending pass must reach
// (2 plus the counted body lines), or 0 after reporting an error.
unsigned ValidateCommandFile(const std::filesystem::path& file, const ErrorReport& report);

// Whether a non-empty body line keeps the length and field rules of its kind.
bool LineFollowsRules(std::string_view line);

// The command payload of a body line, its text fields converted when a table is given;
// nothing for a comment line.
std::optional<std::string> TranslateLine(std::string_view line, const ConversionTable* conversion);

// The sending pass: hands every payload up to the validated count to send, which returns
// false when the run has to stop. False when the run stopped or an error was reported.
bool SendCommandLines(const std::filesystem::path& file, unsigned count, const ConversionTable* conversion,
                      const std::function<bool(const std::string& payload)>& send, const ErrorReport& report);
