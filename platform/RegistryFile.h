#pragma once

#include "platform/RegistryTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One store file in REGEDIT4 text: "[key path]" lines, each followed by its values
// ("name"="text", @=... for the unnamed value, dword:0000002a, hex:.., hex(n):..). Key
// paths are full paths from the root key ("HKEY_LOCAL_MACHINE\Software\..."); key and value
// names are compared without regard to case. Lines that cannot be read as a key or a value
// (comments, junk, a value cut short) are kept as they were and written back unchanged, as
// is every value that was not changed.
class RegistryFile {
public:
    static RegistryFile Parse(std::string_view bytes);

    // What the store of a root key holds before anything was written to it: for
    // HKEY_LOCAL_MACHINE the empty keys every such system has and the updater opens.
    static RegistryFile Fresh(std::string_view rootName);

    std::string Text() const;

    // True when the key or one of its subkeys is in the file.
    bool HasKey(std::string_view keyPath) const;

    std::optional<RegistryValue> Value(std::string_view keyPath, std::string_view name) const;

    // The names of the key's values in file order, each once.
    std::vector<std::string> ValueNames(std::string_view keyPath) const;

    // Replaces the value, or adds it to the key, or adds the key with it.
    void SetValue(std::string_view keyPath, std::string_view name, const RegistryValue& value);

    // Removes every occurrence of the value; false when there was none.
    bool DeleteValue(std::string_view keyPath, std::string_view name);

private:
    struct Entry {
        std::string text;                // the lines as they stand in the file
        std::optional<std::string> name; // set when the lines are a value
        RegistryValue value;
    };
    struct Section {
        std::string header;             // the header line, empty before the first key
        std::optional<std::string> key; // set when the header names a key
        std::vector<Entry> entries;
    };

    Entry* FindEntry(std::string_view keyPath, std::string_view name);
    const Entry* FindEntry(std::string_view keyPath, std::string_view name) const;

    std::vector<Section> sections_;
};
