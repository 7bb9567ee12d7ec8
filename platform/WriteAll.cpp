#include "platform/WriteAll.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool WriteAll(int descriptor, const void* bytes, std::size_t length)
{
    struct stat status {};
    const bool socket = fstat(descriptor, &status) == 0 && S_ISSOCK(status.st_mode);
    const char* next = static_cast<const char*>(bytes);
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
