#pragma once

#include "platform/Clock.h"

#include "support/LocalTime.h"

#include <cstdint>

// A clock whose time moves only when something sleeps on it (or the test moves it on). It
// is the current clock while it lives; the clock it found is put back afterwards.
class FakeClock : public Clock {
public:
    FakeClock() : previous_(CurrentClock()) { SetClock(this); }
    ~FakeClock() override { SetClock(&previous_); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint64_t Milliseconds() override { return now_; }
    void Sleep(std::uint64_t milliseconds) override
    {
        now_ += milliseconds;
        ++sleeps_;
    }

    void Advance(std::uint64_t milliseconds) { now_ += milliseconds; }
    std::tm LocalTime() override { return localTime; }

    // The local date and time it shows, which do not move.
    std::tm localTime = ::LocalTime(2008, 12, 15, 10, 27, 31);

    // How often something has slept on it.
    std::uint64_t Sleeps() const { return sleeps_; }

private:
    Clock& previous_;
    std::uint64_t now_ = 1000;
    std::uint64_t sleeps_ = 0;
};
