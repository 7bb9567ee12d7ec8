#include "platform/FileOps.h"

#include "platform/WholeFile.h"

#include "platform/win32/FreshName.h"
#include "platform/win32/HandleWrite.h"

#include <windows.h>

// The system's own DeleteFile is a macro of windows.h; ours is the function of FileOps.h.
#undef DeleteFile

namespace {

constexpr unsigned Writable = 0666;
constexpr unsigned ReadOnly = 0444;
constexpr unsigned OwnerWrite = 0200;

// The error the last failing call left.
std::error_code SystemReason()
{
    return {static_cast<int>(GetLastError()), std::system_category()};
}

DWORD AttributesOf(const std::filesystem::path& file)
{
    return GetFileAttributesW(file.c_str());
}

// The attributes a program may set; the others are the system's to keep.
constexpr DWORD Settable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
    | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Gives a plain file the attributes made from its present ones. The file is opened without
// following a link and changed through that handle, so that a link put at its name cannot
// have another file changed.
template <typename NewAttributes>
bool ChangeAttributes(const std::filesystem::path& file, NewAttributes newAttributes)
{
    HANDLE handle = CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    FILE_BASIC_INFO information{};
    bool changed = GetFileInformationByHandleEx(handle, FileBasicInfo, &information, sizeof information)
        && !(information.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
    if (changed) {
        // Times of zero stay as they are.
        FILE_BASIC_INFO wanted{};
        wanted.FileAttributes = newAttributes(information.FileAttributes & Settable);
        if (wanted.FileAttributes == 0)
            wanted.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        changed = SetFileInformationByHandle(handle, FileBasicInfo, &wanted, sizeof wanted);
    }
    CloseHandle(handle);
    return changed;
}

bool SetReadOnly(const std::filesystem::path& file, bool readOnly)
{
    return ChangeAttributes(file, [readOnly](DWORD attributes) {
        return readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
    });
}

bool CopyBytes(HANDLE from, HANDLE to)
{
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, buffer, sizeof buffer, &got, nullptr))
            return false;
        if (got == 0)
            return true;
        if (!WriteWhole(to, std::string_view(buffer, got)))
            return false;
    }
}

// A copy of the open file under a fresh name beside the target, on the disk, read-only
// when the source is; empty when it could not be made.
std::filesystem::path FlushedCopyBeside(HANDLE source, const std::filesystem::path& target)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(source, &information))
        return {};
    FreshFile copy = CreateFreshFile(TemporaryPatternFor(target));
    if (copy.handle == INVALID_HANDLE_VALUE)
        return {};
    bool copied = CopyBytes(source, copy.handle) && FlushFileBuffers(copy.handle);
    copied = CloseHandle(copy.handle) && copied;
    if (copied && (!(information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) || SetReadOnly(copy.name, true)))
        return copy.name;
    DeleteFileW(copy.name.c_str());
    return {};
}

} // namespace

bool FileExists(const std::filesystem::path& file)
{
    const DWORD attributes = AttributesOf(file);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::filesystem::path& path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    HANDLE source = CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (source == INVALID_HANDLE_VALUE)
        return false;
    std::filesystem::path copy = FlushedCopyBeside(source, to);
    CloseHandle(source);
    if (copy.empty())
        return false;
    if (MoveFileExW(copy.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    SetReadOnly(copy, false);
    DeleteFileW(copy.c_str());
    return false;
}

bool LinkOrCopyFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return CreateHardLinkW(to.c_str(), from.c_str(), nullptr) || CopyFileOver(from, to);
}

bool MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& why)
{
    why.clear();
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        why = SystemReason();
    return !why;
}

bool DeleteFile(const std::filesystem::path& file, std::error_code& why)
{
    why.clear();
    if (FolderExists(file))
        why = std::make_error_code(std::errc::is_a_directory);
    else if (!DeleteFileW(file.c_str()))
        why = SystemReason();
    return !why;
}

bool ResetAttributes(const std::filesystem::path& file)
{
    return ChangeAttributes(file, [](DWORD) { return DWORD(FILE_ATTRIBUTE_NORMAL); });
}

std::optional<unsigned> FilePermissions(const std::filesystem::path& file)
{
    const DWORD attributes = AttributesOf(file);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return attributes & FILE_ATTRIBUTE_READONLY ? ReadOnly : Writable;
}

bool SetFilePermissions(const std::filesystem::path& file, unsigned permissions)
{
    return SetReadOnly(file, !(permissions & OwnerWrite));
}
