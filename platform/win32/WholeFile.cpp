#include "platform/WholeFile.h"

#include "platform/PathText.h"
#include "platform/win32/FreshName.h"
#include "platform/win32/HandleWrite.h"

#include <windows.h>

#include <cstring>
#include <system_error>

namespace {

// Writes the bytes into a new file beside the target and moves it over the target; with
// `durable`, the file is on the disk before it takes the target's place, and its new name
// is when the move returns. A read-only target, or one another program holds without
// delete sharing, refuses the move, and nothing is left behind.
bool ReplaceThroughTemporary(const std::filesystem::path& target, std::string_view bytes, bool durable)
{
    std::filesystem::path temporary = WriteUnderFreshName(TemporaryPatternFor(target), bytes, durable);
    if (temporary.empty())
        return false;
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    if (MoveFileExW(temporary.c_str(), target.c_str(), flags))
        return true;
    DeleteFileW(temporary.c_str());
    return false;
}

std::string Reason(DWORD error)
{
    return std::system_category().message(static_cast<int>(error));
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file)
{
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> content = std::string();
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
            content.reset();
            break;
        }
        if (got == 0)
            break;
        content->append(buffer, got);
    }
    CloseHandle(handle);
    return content;
}

std::optional<std::string> WriteNewFile(const std::filesystem::path& file, std::string_view bytes)
{
    HANDLE handle = CreateNewFile(file);
    if (handle == INVALID_HANDLE_VALUE)
        return Reason(GetLastError());
    DWORD failure = WriteWhole(handle, bytes) ? 0 : GetLastError();
    if (!CloseHandle(handle) && failure == 0)
        failure = GetLastError();
    if (failure == 0)
        return std::nullopt;
    DeleteFileW(file.c_str());
    return Reason(failure);
}

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    return ReplaceThroughTemporary(file, bytes, true);
}

bool WriteFileUnflushed(const char* name, std::string_view bytes)
{
    const std::string_view text(name, std::strlen(name));
    if (text.empty() || text.back() == '\\' || text.back() == '/')
        return false;
    const std::filesystem::path file = PathOfText(text);
    // No reader holds an old file of a name not in use: the new one is written in place.
    HANDLE handle = CreateNewFile(file);
    if (handle != INVALID_HANDLE_VALUE) {
        bool written = WriteWhole(handle, bytes);
        if (CloseHandle(handle) && written)
            return true;
        DeleteFileW(file.c_str());
        return false;
    }
    if (GetLastError() != ERROR_FILE_EXISTS)
        return false;
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    return ReplaceThroughTemporary(file, bytes, false);
}
