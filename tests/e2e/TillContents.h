#pragma once

#include <filesystem>
#include <map>
#include <string>

// What a till's folders hold: every file by its path from the till's folder, as its
// permission bits and its bytes (large files by a hash of them). The till's own folder is
// written ROOT in them, and the times of the history are left out, so that two tills that
// installed the same updates look the same.
using TillContents = std::map<std::string, std::string>;

// One file as a till's contents hold it; rootText is the till's folder as the file may name it.
std::string ContentOfFile(const std::filesystem::path& file, const std::string& rootText);

// The differences of two tills' contents, one line each; empty when they are the same.
std::string Differences(const TillContents& expected, const TillContents& actual);
