#include "platform/WriteAll.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool WriteEvery(int descriptor, const char* next, std::size_t length, bool socket)
{
    while (length > 0) {
        ssize_t written = socket ? send(descriptor, next, length, MSG_NOSIGNAL) : write(descriptor, next, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool WriteAll(int descriptor, const void* bytes, std::size_t length)
{
    return WriteEvery(descriptor, static_cast<const char*>(bytes), length, false);
}

bool SendAll(int descriptor, const void* bytes, std::size_t length)
{
    struct stat status {};
    const bool socket = fstat(descriptor, &status) == 0 && S_ISSOCK(status.st_mode);
    return WriteEvery(descriptor, static_cast<const char*>(bytes), length, socket);
}
