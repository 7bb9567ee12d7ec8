#include "update/startup/UpdateRecord.h"

#include "platform/TextLines.h"

#include <limits>

std::vector<std::string> RecordFields(std::string_view text, size_t count)
{
    std::vector<std::string> fields(count);
    size_t field = 0;
    for (char c : text) {
        if (c == '|') {
            if (++field == count)
                break;
        } else {
            fields[field] += c;
        }
    }
    return fields;
}

UpdateRecord ParseUpdateRecord(std::string_view text)
{
    std::vector<std::string> fields = RecordFields(text, 6);
    return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

std::int64_t LeadingNumber(std::string_view text)
{
    size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return 0;
    bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        int digit = text[at] - '0';
        value = value > (Largest - digit) / 10 ? Largest : value * 10 + digit;
    }
    return negative ? -value : value;
}

std::int64_t RecordNumber(const UpdateRecord& record)
{
    return LeadingNumber(record.number);
}

std::int64_t RecordRevision(const UpdateRecord& record)
{
    return TrimBlanks(record.revision).empty() ? 1 : LeadingNumber(record.revision);
}
