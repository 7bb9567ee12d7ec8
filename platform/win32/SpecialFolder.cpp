#include "platform/SpecialFolder.h"

#include "platform/PathText.h"

#include <windows.h>
#include <shlobj.h>

std::string GetSpecialFolderPath(int folderId)
{
    wchar_t folder[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, folder, folderId, FALSE))
        return "";
    return TextOfPath(folder);
}

std::filesystem::path ProgramPath()
{
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0)
            return {};
        if (length < program.size()) {
            program.resize(length);
            return program;
        }
        program.resize(program.size() * 2);
    }
}

std::filesystem::path ProgramFolder()
{
    return ProgramPath().parent_path();
}
