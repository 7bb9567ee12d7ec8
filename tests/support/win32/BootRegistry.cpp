#include "support/BootRegistry.h"

#include "platform/BootMoves.h"
#include "platform/BootRegistration.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

struct BootRegistry::Kept {};

BootRegistry::BootRegistry(const std::filesystem::path&)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, std::string(PendingOperationsKey).c_str(), 0, KEY_SET_VALUE, &key)
        == ERROR_SUCCESS) {
        RegDeleteValueA(key, std::string(PendingOperationsValue).c_str());
        RegCloseKey(key);
    }
    LSTATUS removed = RegDeleteTreeA(HKEY_LOCAL_MACHINE, std::string(RunOnceKey).c_str());
    if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND)
        ADD_FAILURE() << "cannot empty RunOnce: error " << removed;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, std::string(RunOnceKey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr)
        == ERROR_SUCCESS)
        RegCloseKey(key);
    else
        ADD_FAILURE() << "cannot make RunOnce again";
}

BootRegistry::~BootRegistry() = default;
