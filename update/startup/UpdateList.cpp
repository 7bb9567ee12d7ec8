#include "update/startup/UpdateList.h"

#include "platform/EventPump.h"
#include "platform/TextLines.h"
#include "platform/WholeFile.h"

#include <algorithm>

const std::string& UpdateList::At(int position) const
{
    static const std::string Nothing;
    if (position < 1 || position > static_cast<int>(records.size()))
        return Nothing;
    return records[static_cast<size_t>(position - 1)];
}

namespace {

// Moves past one line end (CR LF, LF or a lone CR) at the position, if there is one.
size_t PastLineEnd(std::string_view text, size_t at)
{
    if (text.compare(at, 2, "\r\n") == 0)
        return at + 2;
    if (at < text.size() && (text[at] == '\r' || text[at] == '\n'))
        return at + 1;
    return at;
}

} // namespace

UpdateList ReadUpdateList(const std::filesystem::path& file)
{
    return ParseUpdateList(ReadWholeFile(file).value_or(""));
}

UpdateList ParseUpdateList(std::string_view text)
{
    UpdateList list;
    bool counting = true;
    size_t at = 0;
    while (at < text.size() && list.records.size() < MaxListRecords) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        size_t end = std::min(text.find_first_of(",\r\n", at), text.size());
        std::string item(text.substr(at, end - at));
        // A comma ends the item; a line end right after it only ends the line.
        at = end < text.size() && text[end] == ',' ? end + 1 : end;
        at = PastLineEnd(text, at);
        counting = counting && !item.empty();
        if (counting)
            ++list.count;
        list.records.push_back(std::move(item));
        PumpEvents();
    }
    return list;
}

std::vector<std::string> ListFileLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    for (TextLine& line : SplitLinesAtAnyEnd(bytes))
        lines.push_back(std::move(line.text));
    return lines;
}
