#pragma once

#include "platform/RegistryTypes.h"

#include <memory>
#include <string_view>

// One open key of the registry, the seam under the updater's RegistryEditor: on Windows a
// key of the system's registry, on POSIX a key of the REGEDIT4 store that stands in for it
// (RegistryStore.h). Names of keys and values are compared without regard to case.

// What a look at one value found: the value, no such value, a registry that may not be
// read, or another failure with the system's error number (Windows: the registry
// function's result; POSIX: errno).
struct RegistryLookup {
    enum class Outcome { Found, Missing, Denied, Failed };
    Outcome outcome = Outcome::Missing;
    RegistryValue value{};
    long error = 0;
};

class RegistryKey {
public:
    // Opens an existing key (a missing one is never created) for querying and setting
    // values; nothing when it does not exist or may not be opened so.
    static std::unique_ptr<RegistryKey> Open(RegistryRoot root, std::string_view subkey);

    virtual ~RegistryKey() = default;

    virtual RegistryLookup Look(std::string_view name) const = 0;

    // Sets the value, its type and bytes as they are; false when it was not written.
    virtual bool Set(std::string_view name, const RegistryValue& value) = 0;

    // False when the system would not close it; it is unusable afterwards either way.
    virtual bool Close() = 0;
};
