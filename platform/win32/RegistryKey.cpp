#include "platform/RegistryKey.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <vector>

namespace {

HKEY RootHandle(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser:
        return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users:
        return HKEY_USERS;
    case RegistryRoot::CurrentConfig:
        return HKEY_CURRENT_CONFIG;
    }
    return nullptr;
}

// The types whose bytes the system holds as wide text and the program as ANSI text, as the
// registry's A functions convert them.
bool IsText(std::uint32_t type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

std::string ProgramBytes(std::uint32_t type, const std::vector<BYTE>& data)
{
    if (!IsText(type))
        return std::string(data.begin(), data.end());
    return TextOfWide(std::wstring_view(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t)));
}

std::vector<BYTE> SystemBytes(const RegistryValue& value)
{
    if (!IsText(value.type))
        return std::vector<BYTE>(value.data.begin(), value.data.end());
    std::wstring wide = WideOfText(value.data);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(wide.data());
    return std::vector<BYTE>(bytes, bytes + wide.size() * sizeof(wchar_t));
}

RegistryLookup Failure(LSTATUS status)
{
    if (status == ERROR_FILE_NOT_FOUND)
        return {RegistryLookup::Outcome::Missing};
    if (status == ERROR_ACCESS_DENIED)
        return {RegistryLookup::Outcome::Denied};
    return {RegistryLookup::Outcome::Failed, {}, status};
}

class SystemKey : public RegistryKey {
public:
    explicit SystemKey(HKEY key) : key_(key) {}
    ~SystemKey() override
    {
        if (key_)
            RegCloseKey(key_);
    }
    SystemKey(const SystemKey&) = delete;
    SystemKey& operator=(const SystemKey&) = delete;

    RegistryLookup Look(std::string_view name) const override
    {
        const std::wstring wideName = WideOfText(name);
        DWORD type = 0;
        DWORD size = 0;
        LSTATUS status = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, nullptr, &size);
        std::vector<BYTE> data;
        // A value that grows between the two reads is read again at its new size.
        while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
            data.resize(size);
            status = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, data.data(), &size);
            if (status == ERROR_SUCCESS) {
                data.resize(size);
                return {RegistryLookup::Outcome::Found, {type, ProgramBytes(type, data)}};
            }
        }
        return Failure(status);
    }

    bool Set(std::string_view name, const RegistryValue& value) override
    {
        std::vector<BYTE> data = SystemBytes(value);
        return RegSetValueExW(key_, WideOfText(name).c_str(), 0, value.type, data.data(),
                              static_cast<DWORD>(data.size()))
            == ERROR_SUCCESS;
    }

    bool Close() override
    {
        LSTATUS status = RegCloseKey(key_);
        key_ = nullptr;
        return status == ERROR_SUCCESS;
    }

private:
    HKEY key_;
};

} // namespace

std::unique_ptr<RegistryKey> RegistryKey::Open(RegistryRoot root, std::string_view subkey)
{
    HKEY rootHandle = RootHandle(root);
    HKEY key = nullptr;
    if (!rootHandle
        || RegOpenKeyExW(rootHandle, WideOfText(subkey).c_str(), 0, KEY_WRITE | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                         &key)
            != ERROR_SUCCESS)
        return nullptr;
    return std::make_unique<SystemKey>(key);
}
