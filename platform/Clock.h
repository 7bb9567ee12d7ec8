#pragma once

#include <cstdint>
#include <ctime>

// The one source of time for waits and for anything that expires, so that tests can run a
// ten-second wait without spending ten seconds.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since some fixed start; never goes back.
    virtual std::uint64_t Milliseconds() = 0;

    // Lets about the given time pass before returning.
    virtual void Sleep(std::uint64_t milliseconds) = 0;

    // The local date and time, as records of when something happened show it.
    virtual std::tm LocalTime();
};

// The clock in use: the system's steady clock unless a test installed another.
Clock& CurrentClock();

// Installs a clock (the caller keeps it alive while it is installed); nullptr puts the
// system clock back.
void SetClock(Clock* clock);
