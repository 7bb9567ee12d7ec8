#include "update/install/HistoryFile.h"

#include "update/startup/UpdateRecord.h"

#include "platform/TextLines.h"
#include "platform/Wait.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string LineEnd = "\r\n";
const std::string ErrorRecordFields = "|Eroare|01.01.1900  10:27:31|00.00 KB";
// Upper case, for a search that ignores letter case; in the order the repair tries them.
const std::string SizeUnits[] = {" MB", " KB", " BYTES"};
constexpr std::uint64_t CutWaitMilliseconds = 100;

std::string AppliedAtText(const std::tm& at)
{
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d  %02d:%02d:%02d", at.tm_mday, at.tm_mon + 1, at.tm_year + 1900,
                  at.tm_hour, at.tm_min, at.tm_sec);
    return text;
}

// The file's bytes, "" for a file that does not exist; nothing when it exists but cannot be
// read, or whether it exists cannot be told.
std::optional<std::string> ReadHistory(const fs::path& file)
{
    std::error_code error;
    if (fs::status(file, error).type() == fs::file_type::not_found)
        return std::string();
    if (error)
        return std::nullopt;
    return ReadWholeFile(file);
}

// Where the size field of a record with three "|" ends: the last character of its unit.
std::optional<size_t> SizeFieldEnd(const std::string& line)
{
    size_t field = line.rfind('|') + 1;
    std::string upper = ToUpperAscii(std::string_view(line).substr(field));
    for (const std::string& unit : SizeUnits) {
        size_t at = upper.find(unit);
        if (at != std::string::npos)
            return field + at + unit.size() - 1;
    }
    return std::nullopt;
}

std::vector<std::string> NonEmptyLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (TextLine& line : SplitLines(bytes))
        if (!line.text.empty())
            lines.push_back(std::move(line.text));
    return lines;
}

std::vector<std::string> CheckRecords(const std::vector<std::string>& lines)
{
    std::vector<std::string> checked;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (std::count(line.begin(), line.end(), '|') != 3) {
            checked.push_back(std::to_string(i) + ErrorRecordFields);
            continue;
        }
        std::optional<size_t> end = SizeFieldEnd(line);
        if (!end || *end + 1 == line.size()) {
            checked.push_back(line);
            continue;
        }
        WaitMilliseconds(CutWaitMilliseconds);
        checked.push_back(line.substr(0, *end + 1));
        checked.push_back(line.substr(*end + 1));
    }
    return checked;
}

} // namespace

std::string BuildHistoryRecord(const std::string& number, const std::string& fileList, const std::tm& appliedAt,
                               const std::string& packageSizeText)
{
    std::string prefix = number + "|" + fileList + "|" + AppliedAtText(appliedAt) + "|";
    // Searched again from the start: shortening "  MB" leaves " MB".
    for (size_t at; (at = ToUpperAscii(prefix).find(" MB")) != std::string::npos;)
        prefix.replace(at, 3, "MB");
    std::string size = packageSizeText;
    std::replace(size.begin(), size.end(), ',', '.');
    return prefix + size;
}

bool AppendHistory(const fs::path& file, const std::string& historyLines)
{
    std::optional<std::string> bytes = ReadHistory(file);
    if (!bytes)
        return false;
    if (!bytes->empty() && bytes->back() != '\n')
        *bytes += LineEnd;
    return ReplaceFileAtomically(file, *bytes + historyLines + LineEnd);
}

bool RegenerareLocalUpdate(const fs::path& file)
{
    std::optional<std::string> bytes = ReadHistory(file);
    if (!bytes)
        return false;
    if (bytes->empty())
        return true;
    std::string repaired;
    for (const std::string& line : CheckRecords(NonEmptyLines(*bytes)))
        repaired += line + LineEnd;
    return repaired == *bytes || ReplaceFileAtomically(file, repaired);
}

HistoryRecord ParseHistoryRecord(std::string_view text)
{
    std::vector<std::string> fields = RecordFields(text, 4);
    return {fields[0], fields[1], fields[2], fields[3]};
}
