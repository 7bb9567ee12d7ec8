#include "platform/SessionEnd.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int writeEnd = -1;

void Caught(int)
{
    int saved = errno;
    char byte = 1;
    // A full pipe already holds a pending end; nothing else is safe in a handler.
    [[maybe_unused]] ssize_t written = write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

int CatchSessionEnd()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    writeEnd = ends[1];
    struct sigaction action = {};
    action.sa_handler = Caught;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &action, nullptr) != 0 || sigaction(SIGHUP, &action, nullptr) != 0) {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        close(ends[0]);
        close(ends[1]);
        writeEnd = -1;
        return -1;
    }
    return ends[0];
}

void TakeSessionEnd(int descriptor)
{
    char bytes[64];
    while (read(descriptor, bytes, sizeof bytes) > 0) {
    }
}
