#include "platform/DiskFlush.h"

#include "platform/PathText.h"

#include <windows.h>

#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Reason(const fs::path& file, DWORD error)
{
    return TextOfPath(file) + ": " + std::system_category().message(static_cast<int>(error));
}

// The volume the file lies on, as "\\.\C:"; empty when the system cannot tell.
std::wstring VolumeOf(const fs::path& file)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    wchar_t mount[MAX_PATH + 1] = {};
    if (error || !GetVolumePathNameW(absolute.c_str(), mount, MAX_PATH + 1))
        return {};
    std::wstring volume = mount;
    if (volume.size() != 3 || volume[1] != L':')
        return {};
    return L"\\\\.\\" + volume.substr(0, 2);
}

// One flush of the whole volume serves every file on it, but needs the rights of an
// administrator; without them each file is flushed on its own.
bool FlushVolume(const std::wstring& volume)
{
    HANDLE handle = CreateFileW(volume.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool flushed = FlushFileBuffers(handle);
    CloseHandle(handle);
    return flushed;
}

// A flush needs a handle open for writing, which a read-only file refuses: its attribute is
// taken off for the flush and put back.
DWORD FlushFile(const fs::path& file)
{
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError();
    const bool readOnly = attributes & FILE_ATTRIBUTE_READONLY;
    if (readOnly && !SetFileAttributesW(file.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY)))
        return GetLastError();
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD failure = handle == INVALID_HANDLE_VALUE || !FlushFileBuffers(handle) ? GetLastError() : ERROR_SUCCESS;
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    if (readOnly && !SetFileAttributesW(file.c_str(), attributes) && failure == ERROR_SUCCESS)
        failure = GetLastError();
    return failure;
}

} // namespace

// The names are on the disk already: files are moved into place with MOVEFILE_WRITE_THROUGH.
std::optional<std::string> FlushToDisk(const std::vector<fs::path>& files)
{
    std::set<std::wstring> flushedVolumes;
    for (const fs::path& file : files) {
        const std::wstring volume = VolumeOf(file);
        if (!volume.empty() && (flushedVolumes.contains(volume) || FlushVolume(volume))) {
            flushedVolumes.insert(volume);
            continue;
        }
        const DWORD failure = FlushFile(file);
        // A file gone meanwhile has nothing left to flush.
        if (failure != ERROR_SUCCESS && failure != ERROR_FILE_NOT_FOUND)
            return Reason(file, failure);
    }
    return std::nullopt;
}
