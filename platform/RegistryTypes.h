#pragma once

#include <cstdint>
#include <string>

// The registry's own numbers for value types and root keys, and a value as it keeps it: the
// same on every system, whatever holds the values.

enum RegistryType : std::uint32_t {
    RegNone = 0,
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
    RegDwordBigEndian = 5,
    RegLink = 6,
    RegMultiSz = 7,
    RegResourceList = 8,
    RegFullResourceDescriptor = 9,
    RegResourceRequirementsList = 10,
};

// Its type number and its bytes: a text with its NUL, in the system's ANSI code page.
struct RegistryValue {
    std::uint32_t type = RegNone;
    std::string data;

    bool operator==(const RegistryValue&) const = default;
};

enum class RegistryRoot : std::uint32_t {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
    CurrentConfig = 0x80000005,
};

// "HKEY_LOCAL_MACHINE" and so on; empty for a number that names no root key.
std::string RootKeyName(RegistryRoot root);
