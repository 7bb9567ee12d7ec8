#include "platform/IniValue.h"
#include "platform/Profile.h"
#include "platform/TextLines.h"
#include "platform/WholeFile.h"

#include "fuzz/FuzzTarget.h"
#include "fuzz/LineChange.h"
#include "support/TempFolder.h"


// Reads arbitrary bytes as an INI file ("App.ini", a fetched "updatever.dat", "tillpost.ini")
// and writes values into it, with section names, keys and values taken from its own lines.
// Beyond the sanitizers, it checks that a write changes one entry, adds one, or adds one
// with its section, and nothing else; and that a value that can be stored is read back as
// it was written.
//
// What can be stored: a value without a line end (a line holds one entry), without blanks
// (spaces, tabs) at either end (the reader trims them), not held in one pair of like quotes
// (the reader takes them off), of at most 749 characters (all the updater's reader keeps);
// in a section whose name has no line end and no "]" (which ends the name); under a key
// without a line end and "=" (which ends the key) that does not begin, blanks aside, with
// ";" (a comment) or "[" (a section).

namespace {

constexpr size_t LongestValue = 749;
constexpr size_t NamesTaken = 16;

bool HasLineEnd(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsQuoted(std::string_view value)
{
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

bool CanBeStored(std::string_view section, std::string_view key, std::string_view value)
{
    std::string_view trimmedKey = TrimBlanks(key);
    bool keyStarts = !trimmedKey.empty() && (trimmedKey.front() == ';' || trimmedKey.front() == '[');
    return !HasLineEnd(section) && section.find(']') == std::string_view::npos && !HasLineEnd(key)
        && key.find('=') == std::string_view::npos && !keyStarts && !HasLineEnd(value) && TrimBlanks(value) == value
        && !IsQuoted(value) && value.size() <= LongestValue;
}

// Section names, keys and whole lines of the file, as candidates of what is written.
struct Names {
    std::vector<std::string> sections{"Update"};
    std::vector<std::string> keys{"AdresaUpdate"};
    std::vector<std::string> lines{""};
};

Names NamesIn(std::string_view text)
{
    Names names;
    for (const TextLine& line : SplitLinesAtAnyEnd(text)) {
        if (names.lines.size() == NamesTaken)
            break;
        std::string_view trimmed = TrimBlanks(line.text);
        if (!trimmed.empty() && trimmed.front() == '[')
            names.sections.emplace_back(trimmed.substr(1, trimmed.find(']') - 1));
        else if (size_t equals = line.text.find('='); equals != std::string::npos)
            names.keys.emplace_back(line.text.substr(0, equals));
        names.lines.push_back(line.text);
    }
    return names;
}

bool OnlyTheEntryChanged(const LineChange& change, std::string_view section, std::string_view key,
                         std::string_view value)
{
    const std::string entry = ToUpperAscii(TrimBlanks(key)) + "=" + std::string(value);
    const std::string header = "[" + std::string(TrimBlanks(section)) + "]";
    auto added = [&](size_t i) { return change.added[i].text; };
    if (change.removed.empty())
        return change.added.empty() || (change.added.size() == 1 && added(0) == entry)
            || (change.added.size() == 2 && added(0) == header && added(1) == entry);
    const std::string& old = change.removed.front().text;
    return change.removed.size() == 1 && change.added.size() == 1 && old.find('=') != std::string::npos
        && added(0) == old.substr(0, old.find('=') + 1) + std::string(value);
}

void CheckWrite(const std::filesystem::path& file, const std::string& section, const std::string& key,
                const std::string& value)
{
    std::string before = ReadWholeFile(file).value_or("");
    Require(WriteIniValue(section, key, value, file), "the value is written");
    std::string after = ReadWholeFile(file).value_or("");
    if (!HasLineEnd(section) && !HasLineEnd(key) && !HasLineEnd(value))
        Require(OnlyTheEntryChanged(ChangedLines(before, after, SplitLinesAtAnyEnd), section, key, value),
                "nothing else is changed");
    if (CanBeStored(section, key, value))
        Require(ReadIniValue(section, key, file) == value, "a value that can be stored is read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text = InputText(data, size);
    TempFolder folder;
    std::filesystem::path file = folder.Write("App.ini", text);
    Names names = NamesIn(text);
    for (const std::string& section : names.sections)
        for (const std::string& key : names.keys) {
            Require(ReadIniValue(section, key, file).size() <= LongestValue, "a value read is cut to its room");
            ReadProfileInt(file, section, key, -1);
        }
    for (size_t i = 0; i < 4; ++i)
        CheckWrite(file, names.sections[i % names.sections.size()], names.keys[(3 * i + 1) % names.keys.size()],
                   names.lines[(5 * i + 2) % names.lines.size()]);
    return 0;
}
