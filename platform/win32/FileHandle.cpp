#include "platform/FileHandle.h"

#include "platform/win32/HandleWrite.h"

#include <windows.h>

#include <utility>

namespace {

HANDLE Handle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

struct Opening {
    DWORD access;
    DWORD disposition;
};

// Appending asks for appending alone, so that every write goes to the end. A file made anew
// is opened as it is and emptied only once it is known to be a plain file.
Opening OpeningFor(FileHandle::Access access)
{
    switch (access) {
    case FileHandle::Access::Reading:
        return {GENERIC_READ, OPEN_EXISTING};
    case FileHandle::Access::WritingAnew:
        return {GENERIC_WRITE, OPEN_ALWAYS};
    case FileHandle::Access::Appending:
        break;
    }
    return {FILE_APPEND_DATA | SYNCHRONIZE, OPEN_ALWAYS};
}

bool IsPlainFile(HANDLE handle)
{
    FILE_ATTRIBUTE_TAG_INFO information{};
    return GetFileType(handle) == FILE_TYPE_DISK
        && GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &information, sizeof information)
        && !(information.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
}

} // namespace

// The link itself is opened, never what it leads to, and refused; a folder cannot be opened
// without backup semantics. The handle is not inheritable.
FileHandle::FileHandle(const std::filesystem::path& file, Access access)
{
    const Opening opening = OpeningFor(access);
    HANDLE handle = CreateFileW(file.c_str(), opening.access | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, opening.disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    if (!IsPlainFile(handle) || (access == Access::WritingAnew && !SetEndOfFile(handle))) {
        CloseHandle(handle);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

std::int64_t FileHandle::Size() const
{
    LARGE_INTEGER size{};
    return IsOpen() && GetFileSizeEx(Handle(handle_), &size) ? size.QuadPart : -1;
}

bool FileHandle::ReadAt(std::int64_t offset, char* into, std::size_t length) const
{
    while (length > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
        DWORD got = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
        if (!ReadFile(Handle(handle_), into, piece, &got, &at) || got == 0)
            return false;
        into += got;
        length -= got;
        offset += got;
    }
    return true;
}

bool FileHandle::Write(std::string_view bytes)
{
    return IsOpen() && WriteWhole(Handle(handle_), bytes);
}

bool FileHandle::Close()
{
    if (!IsOpen())
        return false;
    return CloseHandle(Handle(std::exchange(handle_, -1)));
}
