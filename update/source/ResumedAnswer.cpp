#include "update/source/ResumedAnswer.h"

#include <charconv>
#include <string_view>

namespace {

// The digits at the front of text (no sign: the header has none), and the separator after
// them.
bool TakeNumber(std::string_view& text, std::int64_t& number, std::string_view separator)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const char* end = text.data() + text.size();
    auto [after, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || !std::string_view(after, static_cast<size_t>(end - after)).starts_with(separator))
        return false;
    text.remove_prefix(static_cast<size_t>(after - text.data()) + separator.size());
    return true;
}

} // namespace

bool IsTheRest(const ResponseHead& head, const Resumption& resumption)
{
    std::string_view range = head.contentRange;
    std::int64_t first = -1;
    std::int64_t last = -1;
    std::int64_t total = -1;
    constexpr std::string_view Unit = "bytes ";
    if (!range.starts_with(Unit))
        return false;
    range.remove_prefix(Unit.size());
    if (!TakeNumber(range, first, "-") || !TakeNumber(range, last, "/") || !TakeNumber(range, total, "") || !range.empty())
        return false;
    const PartialDownload& kept = resumption.partial;
    return first == resumption.held && total == kept.totalSize && last == total - 1
        && (head.announcedSize < 0 || head.announcedSize == total - first)
        && (head.etag.empty() || head.etag == kept.etag)
        && (head.lastModified.empty() || head.lastModified == kept.lastModified);
}
