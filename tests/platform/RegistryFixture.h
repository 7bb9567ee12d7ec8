#pragma once

#include "platform/RegistryTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A registry of the test's own to write to and look into without the code under test: on
// POSIX an empty store in a folder of its own, on Windows a key of its own under
// HKEY_LOCAL_MACHINE\Software\VentaroTests (removed afterwards), which the system's
// registry functions write and read directly.
class RegistryFixture {
public:
    RegistryFixture();
    ~RegistryFixture();
    RegistryFixture(const RegistryFixture&) = delete;
    RegistryFixture& operator=(const RegistryFixture&) = delete;

    // Under HKEY_LOCAL_MACHINE, the key of a service with one value of every type: "Start"
    // (dword 4), "Other" (dword 2), "None" (REG_NONE 01), "Text" ("plain"), "Expand"
    // (REG_EXPAND_SZ "%A%"), "Binary" (0a ff), "BigEndian" (00 00 00 04), "Link" (00),
    // "Multi" ("a", "b"), "Resources", "Descriptor", "Requirements" (00 each), "Strange"
    // (type 42, 00).
    std::string WriteServiceKey();

    // Under HKEY_LOCAL_MACHINE, a key that exists and has no values.
    std::string EmptyKey() const;

    // Under HKEY_LOCAL_MACHINE, a key that does not exist.
    std::string MissingKey() const;

    // The value as the registry holds it, read without the code under test.
    std::optional<RegistryValue> Stored(std::string_view subkey, std::string_view name) const;

private:
    struct Place;
    std::unique_ptr<Place> place_;
};
