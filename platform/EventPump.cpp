#include "platform/EventPump.h"

namespace {

std::function<void()>& InstalledPump()
{
    static std::function<void()> pump;
    return pump;
}

} // namespace

void SetEventPump(std::function<void()> pump)
{
    InstalledPump() = std::move(pump);
}

void PumpEvents()
{
    if (InstalledPump())
        InstalledPump()();
}
