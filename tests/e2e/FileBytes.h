#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// Whole files of the tests, as bytes: nothing when a file cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the file whole with its permission bits, making its folders.
inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes,
                       std::filesystem::perms mode = std::filesystem::perms(0644))
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::permissions(file, mode);
}

// Whether two files hold the same bytes (said so without printing them, as some are large).
inline bool SameBytes(const std::filesystem::path& file, const std::filesystem::path& other)
{
    return ReadBytes(file) == ReadBytes(other);
}

// The lines of a text, without their line ends (CR LF or LF).
inline std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    return lines;
}

// The first lines of a list, each with the CR LF the updater's lists end their lines with.
inline std::string FirstLines(const std::string& list, size_t count)
{
    std::string kept;
    std::vector<std::string> lines = LinesOf(list);
    for (size_t i = 0; i < count && i < lines.size(); ++i)
        kept += lines[i] + "\r\n";
    return kept;
}
