#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The files of a folder as the members of its package: every plain file below it, named by
// its path from the folder with "/" between folders, in name order.

struct PackageFile {
    std::string name;
    std::filesystem::path path;
    unsigned mode = 0; // rwx of owner, group and others
};

struct PackageFiles {
    std::vector<PackageFile> files;
    // What keeps the folder from becoming a package the updater installs as it stands:
    // a symbolic link or another special file, a name holding "\" or starting with a drive
    // letter, a file of 2 GiB or more, more members than the updater reads.
    std::vector<std::string> refusals;
    // Files the updater passes over: empty ones.
    std::vector<std::string> warnings;
};

PackageFiles ListPackageFiles(const std::filesystem::path& folder);

// What the updater reads of an archive: at most this many members, and 32-bit offsets.
constexpr size_t MaxPackageMembers = 32767;
constexpr std::uintmax_t MaxArchiveSize = 0x7FFFFFFF;
