/*
 * Turns each file into a short text of its mode and contents, with whatever differs between equal
 * tills taken out, and lists how two sets of such texts differ.
 */
#include "e2e/TillContents.h"

#include "e2e/FileBytes.h"

#include <sstream>

namespace fs = std::filesystem;

namespace {

// The history without the times the updates were installed at (its third field).
std::string WithoutTimes(const std::string& history)
{
    std::string result;
    std::istringstream lines(history);
    for (std::string line; std::getline(lines, line);) {
        // In "1|Casa|03.02|ok" the bars are at 1, 6 and 12, so the 5 characters from 7 on are
        // replaced, giving "1|Casa|TIME|ok". A line with fewer than three bars stays as it is.
        size_t first = line.find('|');
        size_t second = first == std::string::npos ? first : line.find('|', first + 1);
        size_t third = second == std::string::npos ? second : line.find('|', second + 1);
        if (third != std::string::npos)
            line.replace(second + 1, third - second - 1, "TIME");
        result += line + "\n";
    }
    return result;
}

} // namespace

std::string ContentOfFile(const fs::path& file, const std::string& rootText)
{
    std::string bytes = ReadBytes(file);
    // Each search starts from the front again, so the root's text must not be empty or part of
    // "ROOT".
    for (size_t at; (at = bytes.find(rootText)) != std::string::npos;)
        bytes.replace(at, rootText.size(), "ROOT");
    if (file.filename() == "localupdate.log")
        bytes = WithoutTimes(bytes);
    // Hashed after the replacements, or the path and times would change the hash.
    if (bytes.size() > 300)
        bytes = "hash " + std::to_string(std::hash<std::string> {}(bytes)) + " of " + std::to_string(bytes.size());
    auto mode = static_cast<unsigned>(fs::status(file).permissions() & fs::perms::all);
    std::ostringstream value;
    value << std::oct << mode << ":" << bytes;
    return value.str();
}

// An empty result means that both hold the same files with the same modes and contents.
std::string Differences(const TillContents& expected, const TillContents& actual)
{
    std::string differences;
    for (const auto& [name, value] : expected) {
        auto found = actual.find(name);
        if (found == actual.end())
            differences += "missing " + name + "\n";
        else if (found->second != value)
            differences += "changed " + name + ": " + found->second + "\n     a clean install has: " + value + "\n";
    }
    for (const auto& [name, value] : actual)
        if (!expected.contains(name))
            differences += "extra " + name + ": " + value + "\n";
    return differences;
}
