#include "RegistryFixture.h"

#include <windows.h>

#include <vector>

namespace {

constexpr char Tests[] = "Software\\VentaroTests";

HKEY CreatedKey(const std::string& subkey)
{
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

} // namespace

// The tests of several programs may run at once: each fixture has a key named after its
// process and its own number.
struct RegistryFixture::Place {
    std::string key;
};

RegistryFixture::RegistryFixture() : place_(std::make_unique<Place>())
{
    static int made = 0;
    place_->key = std::string(Tests) + "\\" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
    RegCloseKey(CreatedKey(EmptyKey()));
}

RegistryFixture::~RegistryFixture()
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, place_->key.c_str());
}

std::string RegistryFixture::WriteServiceKey()
{
    std::string subkey = place_->key + "\\Service";
    HKEY key = CreatedKey(subkey);
    using namespace std::string_view_literals;
    struct Value {
        const char* name;
        DWORD type;
        std::string_view bytes;
    };
    // The A functions take texts in the ANSI code page, as the code under test hands them.
    for (const Value& value : {Value{"Start", REG_DWORD, "\x04\0\0\0"sv}, Value{"Other", REG_DWORD, "\x02\0\0\0"sv},
                               Value{"None", REG_NONE, "\x01"sv}, Value{"Text", REG_SZ, "plain\0"sv},
                               Value{"Expand", REG_EXPAND_SZ, "%A%\0"sv}, Value{"Binary", REG_BINARY, "\x0a\xff"sv},
                               Value{"BigEndian", REG_DWORD_BIG_ENDIAN, "\0\0\0\x04"sv},
                               Value{"Link", REG_LINK, "\0"sv}, Value{"Multi", REG_MULTI_SZ, "a\0b\0\0"sv},
                               Value{"Resources", REG_RESOURCE_LIST, "\0"sv},
                               Value{"Descriptor", REG_FULL_RESOURCE_DESCRIPTOR, "\0"sv},
                               Value{"Requirements", REG_RESOURCE_REQUIREMENTS_LIST, "\0"sv},
                               Value{"Strange", 42, "\0"sv}})
        RegSetValueExA(key, value.name, 0, value.type, reinterpret_cast<const BYTE*>(value.bytes.data()),
                       static_cast<DWORD>(value.bytes.size()));
    RegCloseKey(key);
    return subkey;
}

std::string RegistryFixture::EmptyKey() const
{
    return place_->key + "\\Empty";
}

std::string RegistryFixture::MissingKey() const
{
    return place_->key + "\\Missing";
}

std::optional<RegistryValue> RegistryFixture::Stored(std::string_view subkey, std::string_view name) const
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, std::string(subkey).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    std::string name0(name);
    std::optional<RegistryValue> value;
    if (RegQueryValueExA(key, name0.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::string data(size, '\0');
        if (RegQueryValueExA(key, name0.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size)
            == ERROR_SUCCESS)
            value = RegistryValue{type, data.substr(0, size)};
    }
    RegCloseKey(key);
    return value;
}
