#include "update/source/TrustedComment.h"

#include "platform/TextLines.h"

namespace {

constexpr std::string_view TimestampField = "timestamp:";
constexpr std::string_view FileField = "file:";

} // namespace

TrustedComment ReadTrustedComment(std::string_view text)
{
    TrustedComment comment;
    while (true) {
        size_t tab = text.find('\t');
        std::string_view field = text.substr(0, tab);
        if (field.starts_with(TimestampField) && !comment.timestamp)
            comment.timestamp = DecimalNumber(field.substr(TimestampField.size()));
        else if (field.starts_with(FileField) && !comment.file)
            comment.file = std::string(field.substr(FileField.size()));
        if (tab == std::string_view::npos)
            return comment;
        text.remove_prefix(tab + 1);
    }
}
