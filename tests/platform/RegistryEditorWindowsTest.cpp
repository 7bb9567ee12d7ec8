#include "platform/RegistryEditor.h"

#include "RegistryFixture.h"

#include <windows.h>

#include <aclapi.h>

#include <gtest/gtest.h>

namespace {

// Under HKEY_CURRENT_USER, so that its security is this user's own to change.
class RegistryEditorWindowsTest : public testing::Test {
protected:
    RegistryEditorWindowsTest()
    {
        RegCreateKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        const char text[] = "kept";
        RegSetValueExA(key, "Value", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    }
    ~RegistryEditorWindowsTest() override
    {
        RegCloseKey(key);
        RegDeleteTreeA(HKEY_CURRENT_USER, subkey.c_str());
    }

    const std::string subkey = "Software\\VentaroTests\\" + std::to_string(GetCurrentProcessId()) + "-windows";
    HKEY key = nullptr;
    RegistryEditor editor;
};

TEST_F(RegistryEditorWindowsTest, AKeyDeletedWhileOpenGivesTheSystemsError)
{
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::CurrentUser, subkey));
    ASSERT_EQ(editor.ReadRegistryValue("Value", false), RegistryReading("kept"));
    RegCloseKey(key);
    key = nullptr;
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, subkey.c_str()), ERROR_SUCCESS);
    EXPECT_EQ(editor.ReadRegistryValue("Value", false),
              RegistryReading("RegQueryValueEx Returned : (" + std::to_string(ERROR_KEY_DELETED) + ")"));
    EXPECT_FALSE(editor.WriteRegistryValue("Value", "x", RegSz));
}

TEST_F(RegistryEditorWindowsTest, AKeyTheUserMayNotQueryIsNotOpened)
{
    // Everyone may do everything with the key but read its values.
    char everyone[] = "EVERYONE";
    EXPLICIT_ACCESS_A entries[2]{};
    BuildExplicitAccessWithNameA(&entries[0], everyone, KEY_QUERY_VALUE, DENY_ACCESS, NO_INHERITANCE);
    BuildExplicitAccessWithNameA(&entries[1], everyone, KEY_ALL_ACCESS, GRANT_ACCESS, NO_INHERITANCE);
    PACL list = nullptr;
    ASSERT_EQ(SetEntriesInAclA(2, entries, nullptr, &list), ERROR_SUCCESS);
    ASSERT_EQ(SetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr),
              ERROR_SUCCESS);
    LocalFree(list);

    EXPECT_FALSE(editor.OpenRegistryKey(RegistryRoot::CurrentUser, subkey));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(editor.ReadRegistryValue("Value", false)));
    // Open to everyone again, so that it can be removed.
    SetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr);
}

} // namespace
