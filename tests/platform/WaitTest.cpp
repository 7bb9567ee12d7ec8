#include "platform/Wait.h"

#include "platform/EventPump.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

class WaitTest : public testing::Test {
protected:
    WaitTest()
    {
        SetEventPump([this] { ++pumped; });
    }
    ~WaitTest() override { SetEventPump({}); }

    FakeClock clock;
    int pumped = 0;
};

TEST_F(WaitTest, TenSecondsPassOnTheClockAndPumpAllTheWay)
{
    std::uint64_t start = clock.Milliseconds();
    WaitSeconds(10);
    EXPECT_GT(clock.Milliseconds(), start + 10000);
    EXPECT_LE(clock.Milliseconds(), start + 10002);
    EXPECT_GT(pumped, 1000);
}

TEST_F(WaitTest, ZeroLastsUntilTheClockMovesOn)
{
    std::uint64_t start = clock.Milliseconds();
    WaitMilliseconds(0);
    EXPECT_GT(clock.Milliseconds(), start);
    EXPECT_GE(pumped, 2);
}

} // namespace
