#include "platform/InputWait.h"

#include <poll.h>

#include <algorithm>
#include <climits>

void WaitForInput(int descriptor, std::uint64_t milliseconds)
{
    if (descriptor < 0)
        return;
    pollfd watched{descriptor, POLLIN, 0};
    poll(&watched, 1, static_cast<int>(std::min<std::uint64_t>(milliseconds, INT_MAX)));
}
