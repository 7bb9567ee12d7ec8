#include "support/HeldFiles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<HANDLE>& Handles()
{
    static std::vector<HANDLE> handles;
    return handles;
}

} // namespace

void HoldFileInUse(const std::filesystem::path& file)
{
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        ADD_FAILURE() << "cannot hold " << file << ": error " << GetLastError();
    else
        Handles().push_back(handle);
}

void ReleaseHeldFiles()
{
    for (HANDLE handle : Handles())
        CloseHandle(handle);
    Handles().clear();
}
