#pragma once

#include "platform/RegistryKey.h"
#include "platform/RegistryTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What a read gives: nothing when the value does not exist, a text, or the parts of a
// multi-string value.
using RegistryReading = std::variant<std::monostate, std::string, std::vector<std::string>>;

// The updater's access to the registry: one open key at a time, values read as the texts
// the updater compares and written from texts.
class RegistryEditor {
public:
    // showMessage tells the user of a write of a type that cannot be written; by default
    // the text goes to stderr.
    explicit RegistryEditor(std::function<void(std::string_view)> showMessage = {});

    // Opens an existing key (a missing one is never created), closing the open one first.
    // Root 0, or a number that names no root key, opens nothing.
    bool OpenRegistryKey(RegistryRoot root, std::string_view subkey);

    // REG_SZ and REG_EXPAND_SZ without their final character; REG_BINARY and REG_DWORD as
    // "04 00 00 00 " (two upper-case hex digits and a blank per byte), or their bytes when
    // raw; REG_DWORD_BIG_ENDIAN as its bytes; REG_MULTI_SZ split at every NUL; the types
    // without a text form as "Not defined value_type=REG_..." or "value_type=<number>".
    // "Access Denied" when the registry may not be read, "RegQueryValueEx Returned : (n)"
    // with the system's error number n when it cannot be read for another reason.
    RegistryReading ReadRegistryValue(std::string_view name, bool raw) const;

    // Writes REG_SZ and REG_EXPAND_SZ (the text and a NUL), REG_DWORD (the text is a
    // decimal number) and REG_MULTI_SZ (the value and each further text that is not empty,
    // each with a NUL, and a final NUL). Any other type shows "Unable to process that Type
    // of data." and writes nothing.
    bool WriteRegistryValue(std::string_view name, std::string_view value, std::uint32_t type,
                            const std::vector<std::string>& furtherTexts = {});

    bool CloseRegistryKey();

private:
    std::function<void(std::string_view)> showMessage_;
    std::unique_ptr<RegistryKey> key_;
};
