#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// An update list as read from "index.dat" or "localupdate.dat": its record texts, numbered
// from 1, and the count of those before the first empty one, which is all that counts of it.
struct UpdateList {
    std::vector<std::string> records;
    int count = 0;

    // The record at a position from 1; empty beyond what was read.
    const std::string& At(int position) const;
};

// Records are read one item at a time: a comma ends an item as a line end (CR LF, LF or a
// lone CR) does, and blanks at the start of an item are skipped. Window events are handled
// after each item. At most MaxListRecords are read. A file that cannot be read is an empty
// list.
UpdateList ReadUpdateList(const std::filesystem::path& file);

// The same from the list's bytes.
UpdateList ParseUpdateList(std::string_view bytes);

// The lines of a list or history file, each ended as a record is (CR LF, LF or a lone CR);
// a last line without a line end counts.
std::vector<std::string> ListFileLines(std::string_view bytes);

// The list's room, less the empty slot that ends its count.
constexpr int MaxListRecords = 99998;

// The local list of an installation where nothing was installed yet, line end included.
inline const std::string DefaultLocalList = "0|0|0|0|0|0\r\n";
inline const std::string DefaultLocalRecord = "0|0|0|0|0|0";
