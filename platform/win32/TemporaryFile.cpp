#include "platform/TemporaryFile.h"

#include "platform/PathText.h"
#include "platform/win32/FreshName.h"

#include <windows.h>

#include <string>

namespace {

std::filesystem::path TemporaryFolder()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    return length > 0 && length <= MAX_PATH ? std::filesystem::path(std::wstring(folder, length)) : std::filesystem::path();
}

} // namespace

TemporaryFile::TemporaryFile(std::string_view prefix, std::string_view bytes)
{
    const std::filesystem::path folder = TemporaryFolder();
    if (folder.empty())
        return;
    path_ = WriteUnderFreshName(folder / PathOfText(std::string(prefix) + "XXXXXX"), bytes, false);
}

TemporaryFile::~TemporaryFile()
{
    if (!path_.empty())
        DeleteFileW(path_.c_str());
}
