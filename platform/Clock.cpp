#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace {

class SteadyClock : public Clock {
public:
    std::uint64_t Milliseconds() override
    {
        auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    }

    void Sleep(std::uint64_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

Clock*& InstalledClock()
{
    static Clock* clock = nullptr;
    return clock;
}

} // namespace

Clock& CurrentClock()
{
    static SteadyClock steady;
    return InstalledClock() ? *InstalledClock() : steady;
}

void SetClock(Clock* clock)
{
    InstalledClock() = clock;
}
