#include "platform/SpecialFolder.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <shlobj.h>

std::string GetSpecialFolderPath(int folderId)
{
    wchar_t folder[MAX_PATH];
    if (!SHGetSpecialFolderPathW(nullptr, folder, folderId, FALSE))
        return "";
    return TextOfWide(folder);
}

std::filesystem::path ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::filesystem::path ProgramFolder()
{
    return ProgramPath().parent_path();
}
