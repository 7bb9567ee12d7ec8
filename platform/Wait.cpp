#include "platform/Wait.h"

#include "platform/Clock.h"
#include "platform/EventPump.h"

namespace {

// Short enough for a responsive window, long enough not to spin a processor.
constexpr std::uint64_t PumpIntervalMilliseconds = 1;

} // namespace

void WaitMilliseconds(std::uint64_t milliseconds)
{
    Clock& clock = CurrentClock();
    const std::uint64_t end = clock.Milliseconds() + milliseconds;
    for (;;) {
        PumpEvents();
        if (clock.Milliseconds() > end)
            return;
        clock.Sleep(PumpIntervalMilliseconds);
    }
}

void WaitSeconds(std::uint64_t seconds)
{
    WaitMilliseconds(seconds * 1000);
}
