#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Whether the condition comes true within the limit. It is looked at every few
// milliseconds of real time: the platform's clock may be a test's own that never moves.
inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
