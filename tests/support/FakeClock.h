#pragma once

#include "platform/Clock.h"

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

private:
    std::uint64_t now_ = 1000;
};
