#pragma once

#include "platform/Clock.h"

#include "support/LocalTime.h"

// A clock whose time moves only when something sleeps on it; installed while it lives.
class FakeClock : public Clock {
public:
    FakeClock() { SetClock(this); }
    ~FakeClock() override { SetClock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint64_t Milliseconds() override { return now_; }
    void Sleep(std::uint64_t milliseconds) override { now_ += milliseconds; }
    void Advance(std::uint64_t milliseconds) { now_ += milliseconds; }
    std::tm LocalTime() override { return localTime; }

    // The local date and time it shows, which do not move.
    std::tm localTime = ::LocalTime(2008, 12, 15, 10, 27, 31);

private:
    std::uint64_t now_ = 1000;
};
