#include "tillpost/TermiosSpeeds.h"

#include "tillpost/BaudRates.h"

#include <algorithm>

namespace {

// In the order of AcceptedBaudRates.
constexpr std::array<speed_t, AcceptedBaudRates.size()> Speeds{B110,  B300,   B600,   B1200,  B2400,  B4800,
                                                              B9600, B19200, B38400, B57600, B115200};

} // namespace

std::optional<speed_t> LineSpeedOf(int rate)
{
    auto found = std::find(AcceptedBaudRates.begin(), AcceptedBaudRates.end(), rate);
    if (found == AcceptedBaudRates.end())
        return std::nullopt;
    return Speeds[static_cast<size_t>(found - AcceptedBaudRates.begin())];
}

int BaudRateOf(speed_t speed)
{
    auto found = std::find(Speeds.begin(), Speeds.end(), speed);
    return found == Speeds.end() ? 0 : AcceptedBaudRates[static_cast<size_t>(found - Speeds.begin())];
}
