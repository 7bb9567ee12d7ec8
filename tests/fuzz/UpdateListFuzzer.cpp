#include "update/startup/UpdateList.h"
#include "update/startup/UpdateRecord.h"

#include "fuzz/FuzzTarget.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <limits>

// Reads arbitrary bytes as an update list ("index.dat" from the network, "localupdate.dat"),
// and each of its records and their fields. Beyond the sanitizers, it checks what the updater
// relies on: at most 99,998 records, none holding a comma or a line end or beginning with a
// blank, a count of those before the first empty one; a record's fields are its text up to
// its sixth "|"; a leading number is the one the C library reads, saturated. Some inputs are
// also read repeated past the list's room.

namespace {

constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
constexpr size_t LongestRepeat = 4 << 20;

// The C library's reading of the number, which would also skip other white space, and
// saturates a negative number one further.
std::int64_t LibraryNumber(std::string_view text)
{
    std::string number(text);
    size_t at = number.find_first_not_of(' ');
    if (at != std::string::npos && std::isspace(static_cast<unsigned char>(number[at])))
        number.erase(at);
    return std::max<std::int64_t>(std::strtoll(number.c_str(), nullptr, 10), -Largest);
}

std::string_view WithoutEndBars(std::string_view text)
{
    while (!text.empty() && text.back() == '|')
        text.remove_suffix(1);
    return text;
}

void CheckRecord(std::string_view text)
{
    UpdateRecord record = ParseUpdateRecord(text);
    const std::string fields[] = {record.number, record.releaseDate, record.package,
                                  record.details, record.link,        record.revision};
    std::string joined;
    for (const std::string& field : fields) {
        Require(field.find('|') == std::string::npos, "a field holds no separator");
        Require(LeadingNumber(field) == LibraryNumber(field), "a field's leading number is the C library's");
        joined += field + "|";
    }
    size_t sixth = 0;
    for (int bar = 0; bar < 6 && sixth != std::string_view::npos; ++bar)
        sixth = text.find('|', bar == 0 ? 0 : sixth + 1);
    Require(WithoutEndBars(joined) == WithoutEndBars(text.substr(0, sixth)), "the fields are the text to its sixth bar");
    Require(LeadingNumber(text) == LibraryNumber(text), "a record's leading number is the C library's");
}

UpdateList CheckList(const std::filesystem::path& file)
{
    UpdateList list = ReadUpdateList(file);
    Require(list.records.size() <= MaxListRecords, "no more records than the list's room");
    Require(list.count >= 0 && static_cast<size_t>(list.count) <= list.records.size(), "the count is of records read");
    for (size_t i = 0; i < list.records.size(); ++i) {
        const std::string& record = list.records[i];
        Require(record.find_first_of(",\r\n") == std::string::npos, "a record holds no comma and no line end");
        Require(!record.starts_with(' '), "a record does not begin with a blank");
        size_t count = static_cast<size_t>(list.count);
        Require((i < count) != record.empty() || i > count, "the count ends at the first empty record");
    }
    Require(list.At(0).empty() && list.At(static_cast<int>(list.records.size()) + 1).empty(), "no record outside");
    return list;
}

// Each record ends at one, two or three of these (a comma and a CR LF).
size_t Separators(std::string_view text)
{
    return std::count_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '\r' || c == '\n'; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text = InputText(data, size);
    TempFolder folder;
    for (const std::string& record : CheckList(folder.Write("index.dat", text)).records)
        CheckRecord(record);
    CheckRecord(text);

    // Enough separators for more records than there is room for, in one input of 256.
    size_t separators = Separators(text);
    if (separators == 0 || std::hash<std::string_view>{}(text) % 256 != 0)
        return 0;
    size_t copies = 3 * MaxListRecords / separators + 1;
    if (copies * size > LongestRepeat)
        return 0;
    std::string repeated;
    for (size_t i = 0; i < copies; ++i)
        repeated += text;
    Require(CheckList(folder.Write("index.dat", repeated)).records.size() == MaxListRecords, "a long list fills its room");
    return 0;
}
