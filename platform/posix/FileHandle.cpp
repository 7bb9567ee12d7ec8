#include "platform/FileHandle.h"

#include "platform/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

int Flags(FileHandle::Access access)
{
    // Never waiting to open: a pipe planted at the name is refused rather than waited on.
    const int always = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    switch (access) {
    case FileHandle::Access::Reading:
        return O_RDONLY | always;
    case FileHandle::Access::WritingAnew:
        return O_WRONLY | O_CREAT | O_TRUNC | always;
    case FileHandle::Access::Appending:
        break;
    }
    return O_WRONLY | O_CREAT | O_APPEND | always;
}

int Descriptor(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

} // namespace

FileHandle::FileHandle(const std::filesystem::path& file, Access access)
{
    int descriptor = open(file.c_str(), Flags(access), 0666);
    struct stat status {};
    if (descriptor >= 0 && (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(descriptor);
        descriptor = -1;
    }
    handle_ = descriptor;
}

std::int64_t FileHandle::Size() const
{
    struct stat status {};
    return IsOpen() && fstat(Descriptor(handle_), &status) == 0 ? static_cast<std::int64_t>(status.st_size) : -1;
}

bool FileHandle::ReadAt(std::int64_t offset, char* into, std::size_t length) const
{
    while (length > 0) {
        ssize_t got = pread(Descriptor(handle_), into, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        length -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

bool FileHandle::Write(std::string_view bytes)
{
    return IsOpen() && WriteAll(Descriptor(handle_), bytes.data(), bytes.size());
}

bool FileHandle::Close()
{
    if (!IsOpen())
        return false;
    return close(Descriptor(std::exchange(handle_, -1))) == 0;
}
