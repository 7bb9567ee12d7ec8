#include "platform/RegistryFile.h"

#include "platform/BootMoves.h"
#include "platform/BootRegistration.h"
#include "platform/TextLines.h"

#include <charconv>
#include <cstdio>
#include <utility>

namespace {

constexpr std::string_view LineEnd = "\r\n";

std::string_view KeyWithoutEndSlashes(std::string_view key)
{
    key = TrimBlanks(key);
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    return key;
}

bool SameKey(std::string_view a, std::string_view b)
{
    return EqualsIgnoringCase(KeyWithoutEndSlashes(a), KeyWithoutEndSlashes(b));
}

bool IsKeyOrBelow(std::string_view key, std::string_view wanted)
{
    key = KeyWithoutEndSlashes(key);
    wanted = KeyWithoutEndSlashes(wanted);
    return EqualsIgnoringCase(key, wanted)
        || (key.size() > wanted.size() && key[wanted.size()] == '\\'
            && EqualsIgnoringCase(key.substr(0, wanted.size()), wanted));
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// A quoted text at the start of the input, its escapes undone; the input is left after the
// closing quote.
std::optional<std::string> TakeQuoted(std::string_view& input)
{
    if (input.empty() || input.front() != '"')
        return std::nullopt;
    std::string text;
    for (size_t i = 1; i < input.size(); ++i) {
        char c = input[i];
        if (c == '"') {
            input.remove_prefix(i + 1);
            return text;
        }
        if (c == '\\' && i + 1 < input.size()) {
            char next = input[++i];
            if (next == 'n')
                text += '\n';
            else if (next == 'r')
                text += '\r';
            else if (next == '\\' || next == '"')
                text += next;
            else
                text += {c, next};
            continue;
        }
        text += c;
    }
    return std::nullopt;
}

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            quoted += {'\\', c};
        else if (c == '\n')
            quoted += "\\n";
        else if (c == '\r')
            quoted += "\\r";
        else
            quoted += c;
    }
    return quoted + "\"";
}

std::optional<std::uint32_t> HexNumber(std::string_view digits, size_t maxDigits)
{
    std::uint32_t number = 0;
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

// "01,ab,ff": the bytes; nothing when any item is not a byte in hex.
std::optional<std::string> HexBytes(std::string_view list)
{
    std::string bytes;
    list = TrimBlanks(list);
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::optional<std::uint32_t> byte = HexNumber(TrimBlanks(list.substr(0, comma)), 2);
        if (!byte)
            return std::nullopt;
        bytes += static_cast<char>(*byte);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
        if (TrimBlanks(list).empty())
            return std::nullopt;
    }
    return bytes;
}

std::optional<RegistryValue> ParseData(std::string_view data)
{
    data = TrimBlanks(data);
    if (!data.empty() && data.front() == '"') {
        std::optional<std::string> text = TakeQuoted(data);
        if (!text || !TrimBlanks(data).empty())
            return std::nullopt;
        return RegistryValue{RegSz, *text + '\0'};
    }
    if (StartsWithIgnoringCase(data, "dword:")) {
        std::optional<std::uint32_t> number = HexNumber(TrimBlanks(data.substr(6)), 8);
        if (!number)
            return std::nullopt;
        std::string bytes;
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((*number >> shift) & 0xFF);
        return RegistryValue{RegDword, bytes};
    }
    if (!StartsWithIgnoringCase(data, "hex"))
        return std::nullopt;
    data.remove_prefix(3);
    std::uint32_t type = RegBinary;
    if (!data.empty() && data.front() == '(') {
        size_t close = data.find(')');
        std::optional<std::uint32_t> number =
            close == std::string_view::npos ? std::nullopt : HexNumber(data.substr(1, close - 1), 8);
        if (!number)
            return std::nullopt;
        type = *number;
        data.remove_prefix(close + 1);
    }
    if (data.empty() || data.front() != ':')
        return std::nullopt;
    std::optional<std::string> bytes = HexBytes(data.substr(1));
    if (!bytes)
        return std::nullopt;
    return RegistryValue{type, *bytes};
}

struct NamedValue {
    std::string name;
    RegistryValue value;
};

std::optional<NamedValue> ParseValueLine(std::string_view line)
{
    line = TrimBlanks(line);
    std::optional<std::string> name;
    if (!line.empty() && line.front() == '@') {
        name = "";
        line.remove_prefix(1);
    } else {
        name = TakeQuoted(line);
    }
    line = TrimBlanks(line);
    if (!name || line.empty() || line.front() != '=')
        return std::nullopt;
    std::optional<RegistryValue> value = ParseData(line.substr(1));
    if (!value)
        return std::nullopt;
    return NamedValue{*name, *value};
}

std::string HexList(std::string_view bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string list;
    for (unsigned char byte : bytes) {
        if (!list.empty())
            list += ',';
        list += {Digits[byte >> 4], Digits[byte & 0xF]};
    }
    return list;
}

// A text that the quoted form holds: one final NUL and no other, and no line breaks.
bool FitsQuotes(std::string_view data)
{
    constexpr std::string_view Unquotable("\0\r\n", 3);
    return !data.empty() && data.back() == '\0'
        && data.substr(0, data.size() - 1).find_first_of(Unquotable) == std::string_view::npos;
}

std::string FormatValue(std::string_view name, const RegistryValue& value)
{
    std::string line = name.empty() ? "@=" : Quoted(name) + "=";
    if (value.type == RegSz && FitsQuotes(value.data)) {
        line += Quoted(value.data.substr(0, value.data.size() - 1));
    } else if (value.type == RegDword && value.data.size() == 4) {
        std::uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number = number << 8 | static_cast<unsigned char>(value.data[static_cast<size_t>(i)]);
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", number);
        line += "dword:" + std::string(digits);
    } else if (value.type == RegBinary) {
        line += "hex:" + HexList(value.data);
    } else {
        char type[12];
        std::snprintf(type, sizeof type, "%x", value.type);
        line += "hex(" + std::string(type) + "):" + HexList(value.data);
    }
    return line + std::string(LineEnd);
}

// A line that continues on the next one, as long hex lists do.
bool Continues(std::string_view text)
{
    text = TrimBlanks(text);
    return !text.empty() && text.back() == '\\';
}

std::string_view WithoutLineEnd(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The last line of a value's text, without its line end: the one that decides whether the
// line after it is read as its continuation.
std::string_view LastLine(std::string_view text)
{
    if (text.ends_with('\n'))
        text.remove_suffix(text.ends_with("\r\n") ? 2 : 1);
    size_t start = text.rfind('\n');
    return start == std::string_view::npos ? text : text.substr(start + 1);
}

// A line that begins a key. One that cannot be read as a key, cut short or followed by
// something else, still ends the key before it, so that the values after it are not
// taken for that key's.
bool IsHeader(std::string_view line)
{
    line = TrimBlanks(line);
    return !line.empty() && line.front() == '[';
}

} // namespace

RegistryFile RegistryFile::Parse(std::string_view bytes)
{
    RegistryFile file;
    file.sections_.emplace_back();
    std::vector<TextLine> lines = SplitLines(bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsHeader(lines[i].text)) {
            std::string_view trimmed = TrimBlanks(lines[i].text);
            Section section;
            section.header = lines[i].text + lines[i].end;
            std::string_view key;
            if (trimmed.size() >= 2 && trimmed.back() == ']')
                key = trimmed.substr(1, trimmed.size() - 2);
            if (!key.empty() && key.front() != '-')
                section.key = std::string(key);
            file.sections_.push_back(std::move(section));
            continue;
        }
        Entry entry;
        std::string logical;
        for (;;) {
            entry.text += lines[i].text + lines[i].end;
            std::string_view text = TrimBlanks(lines[i].text);
            if (!Continues(text) || i + 1 == lines.size() || IsHeader(lines[i + 1].text)) {
                logical += text;
                break;
            }
            logical += text.substr(0, text.size() - 1);
            ++i;
        }
        if (std::optional<NamedValue> value = ParseValueLine(logical); value && file.sections_.back().key) {
            entry.name = value->name;
            entry.value = value->value;
        }
        file.sections_.back().entries.push_back(std::move(entry));
    }
    return file;
}

RegistryFile RegistryFile::Fresh(std::string_view rootName)
{
    std::string text = "REGEDIT4\r\n\r\n";
    if (EqualsIgnoringCase(rootName, "HKEY_LOCAL_MACHINE"))
        text += "[HKEY_LOCAL_MACHINE\\" + std::string(RunOnceKey) + "]\r\n\r\n"
                + "[HKEY_LOCAL_MACHINE\\" + std::string(PendingOperationsKey) + "]\r\n\r\n";
    return Parse(text);
}

std::string RegistryFile::Text() const
{
    std::string text;
    for (const Section& section : sections_) {
        text += section.header;
        for (const Entry& entry : section.entries)
            text += entry.text;
    }
    return text;
}

bool RegistryFile::HasKey(std::string_view keyPath) const
{
    for (const Section& section : sections_)
        if (section.key && IsKeyOrBelow(*section.key, keyPath))
            return true;
    return false;
}

const RegistryFile::Entry* RegistryFile::FindEntry(std::string_view keyPath, std::string_view name) const
{
    for (const Section& section : sections_) {
        if (!section.key || !SameKey(*section.key, keyPath))
            continue;
        for (const Entry& entry : section.entries)
            if (entry.name && EqualsIgnoringCase(*entry.name, name))
                return &entry;
    }
    return nullptr;
}

RegistryFile::Entry* RegistryFile::FindEntry(std::string_view keyPath, std::string_view name)
{
    return const_cast<Entry*>(std::as_const(*this).FindEntry(keyPath, name));
}

std::optional<RegistryValue> RegistryFile::Value(std::string_view keyPath, std::string_view name) const
{
    const Entry* entry = FindEntry(keyPath, name);
    return entry ? std::optional(entry->value) : std::nullopt;
}

std::vector<std::string> RegistryFile::ValueNames(std::string_view keyPath) const
{
    std::vector<std::string> names;
    for (const Section& section : sections_) {
        if (!section.key || !SameKey(*section.key, keyPath))
            continue;
        for (const Entry& entry : section.entries) {
            if (!entry.name)
                continue;
            bool seen = false;
            for (const std::string& name : names)
                seen = seen || EqualsIgnoringCase(name, *entry.name);
            if (!seen)
                names.push_back(*entry.name);
        }
    }
    return names;
}

void RegistryFile::SetValue(std::string_view keyPath, std::string_view name, const RegistryValue& value)
{
    Entry fresh{FormatValue(name, value), std::string(name), value};
    if (Entry* entry = FindEntry(keyPath, name)) {
        *entry = std::move(fresh);
        return;
    }
    for (Section& section : sections_) {
        if (!section.key || !SameKey(*section.key, keyPath))
            continue;
        // After the key's last line that is not blank, so the blank line before the next key
        // stays where it is.
        auto at = section.entries.end();
        while (at != section.entries.begin() && TrimBlanks(WithoutLineEnd(std::prev(at)->text)).empty())
            --at;
        std::string& before = at == section.entries.begin() ? section.header : std::prev(at)->text;
        if (!before.ends_with('\n'))
            before += LineEnd;
        // A line cut short after a "\" would take the new value in as its continuation.
        if (Continues(LastLine(before)))
            at = std::next(section.entries.insert(at, Entry{std::string(LineEnd), std::nullopt, {}}));
        section.entries.insert(at, std::move(fresh));
        return;
    }
    Section& last = sections_.back();
    std::string& lastText = last.entries.empty() ? last.header : last.entries.back().text;
    if (!lastText.empty() && !lastText.ends_with('\n'))
        lastText += LineEnd;
    std::string text = Text();
    if (!text.empty() && !text.ends_with("\n\n") && !text.ends_with("\n\r\n"))
        last.entries.push_back(Entry{std::string(LineEnd), std::nullopt, {}});
    Section section;
    section.header = "[" + std::string(KeyWithoutEndSlashes(keyPath)) + "]" + std::string(LineEnd);
    section.key = std::string(KeyWithoutEndSlashes(keyPath));
    section.entries.push_back(std::move(fresh));
    section.entries.push_back(Entry{std::string(LineEnd), std::nullopt, {}});
    sections_.push_back(std::move(section));
}

bool RegistryFile::DeleteValue(std::string_view keyPath, std::string_view name)
{
    bool deleted = false;
    for (Section& section : sections_) {
        if (!section.key || !SameKey(*section.key, keyPath))
            continue;
        std::erase_if(section.entries, [&](const Entry& entry) {
            bool match = entry.name && EqualsIgnoringCase(*entry.name, name);
            deleted = deleted || match;
            return match;
        });
    }
    return deleted;
}
