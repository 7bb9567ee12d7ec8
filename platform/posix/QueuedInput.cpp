#include "platform/QueuedInput.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

void WaitForInput(int descriptor, std::uint64_t milliseconds)
{
    if (descriptor < 0)
        return;
    pollfd watched{descriptor, POLLIN, 0};
    poll(&watched, 1, static_cast<int>(std::min<std::uint64_t>(milliseconds, INT_MAX)));
}

bool ReadQueuedBytes(int descriptor, std::uint8_t* buffer, std::size_t capacity, std::size_t& received)
{
    received = 0;
    int queued = 0;
    if (descriptor < 0 || ioctl(descriptor, FIONREAD, &queued) != 0)
        return false;
    if (queued <= 0)
        return true;
    ssize_t count = read(descriptor, buffer, std::min(capacity, static_cast<std::size_t>(queued)));
    if (count < 0)
        return false;
    received = static_cast<std::size_t>(count);
    return true;
}
