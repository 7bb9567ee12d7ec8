#pragma once

#include "platform/TextLines.h"

#include <string_view>
#include <vector>

// Where a rewrite changed a text, in the lines its reader splits it into: the lines of the
// old text between the lines both texts begin and end with, and the lines that stand there
// now. A last line without a line end that was given one is the same line, even when a CR it
// ended with now belongs to its end.
struct LineChange {
    std::vector<TextLine> removed;
    std::vector<TextLine> added;
};

inline LineChange ChangedLines(std::string_view before, std::string_view after,
                               std::vector<TextLine> (*split)(std::string_view) = SplitLines)
{
    std::vector<TextLine> old = split(before), now = split(after);
    auto same = [&](size_t oldAt, size_t nowAt) {
        const TextLine& line = old[oldAt];
        const std::string whole = now[nowAt].text + now[nowAt].end;
        if (line.end.empty() && oldAt + 1 == old.size() && whole.starts_with(line.text)) {
            const std::string given = whole.substr(line.text.size());
            // A CR alone is a line end only for a reader that splits there.
            return given.empty() || given == "\n" || given == "\r\n"
                || (given == "\r" && split(whole).front().end == "\r");
        }
        return line.text == now[nowAt].text && line.end == now[nowAt].end;
    };
    size_t front = 0;
    while (front < old.size() && front < now.size() && same(front, front))
        ++front;
    size_t back = 0;
    while (back < old.size() - front && back < now.size() - front && same(old.size() - 1 - back, now.size() - 1 - back))
        ++back;
    return {{old.begin() + static_cast<std::ptrdiff_t>(front), old.end() - static_cast<std::ptrdiff_t>(back)},
            {now.begin() + static_cast<std::ptrdiff_t>(front), now.end() - static_cast<std::ptrdiff_t>(back)}};
}
