#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Writes ZIP archives as the updater's reader takes them: one volume, every member deflated
// (so the reader checks each member's CRC), sizes and CRC in the local headers, no data
// descriptors, and each entry marked as made on a Unix host with its file's mode.

struct ZipMember {
    std::string name; // folders separated by "/"
    std::string content;
    unsigned mode = 0644; // rwx of owner, group and others
    std::chrono::system_clock::time_point modified{}; // written in UTC; before 1980 as 1 January 1980
};

struct BuiltZip {
    std::string bytes;
    std::string error; // when not empty, why there is no archive: "larger than 2 GiB"
};

BuiltZip BuildZip(const std::vector<ZipMember>& members);

// Raw deflate data, as a ZIP member holds it.
std::string RawDeflate(const std::string& content);
