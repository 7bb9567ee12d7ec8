#include "LinkText.h"

#include "tillpost/DeviceLink.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

namespace {

// Bytes that arrive at given times; Read hands over what has arrived by then.
class ScriptedLink : public DeviceLink {
public:
    // The clock is held by reference and has to outlive the link.
    explicit ScriptedLink(FakeClock& clock) : DeviceLink(LinkKind::Serial, clock), clock_(clock) {}

    // The delay counts from the clock's present time. Arrivals must be added in order of time,
    // because Read looks just at the front of the queue.
    void Arrive(uint64_t after, std::string bytes) { script_.push_back({clock_.Milliseconds() + after, std::move(bytes)}); }

    bool Write(const uint8_t*, size_t) override { return true; }
    bool Read(uint8_t* buffer, size_t capacity, size_t& received) override
    {
        // Counted ahead of the failure, so a test can tell a refused call from a failed read.
        ++reads;
        received = 0;
        if (failReads)
            return false;
        // Moves what is due into the waiting bytes, then hands out as much as fits; the rest stays
        // for the next read. Success with zero bytes means that nothing has arrived yet.
        while (!script_.empty() && script_.front().at <= clock_.Milliseconds()) {
            waiting_ += script_.front().bytes;
            script_.pop_front();
        }
        received = std::min(capacity, waiting_.size());
        std::memcpy(buffer, waiting_.data(), received);
        waiting_.erase(0, received);
        return true;
    }
    bool Open() override { return true; }
    bool IsOpen() const override { return true; }
    bool Close() override { return true; }
    bool Purge() override { return true; }
    int LongTimeout() const override { return 2000; }
    int ShortTimeout() const override { return 200; }

    const std::string& Left() const { return waiting_; }
    int reads = 0;
    bool failReads = false;

private:
    struct Arrival {
        uint64_t at;
        std::string bytes;
    };
    FakeClock& clock_;
    std::deque<Arrival> script_;
    std::string waiting_;
};

TEST(ReadExact, AssemblesPiecesAndEndsWithAPause)
{
    FakeClock clock;
    ScriptedLink link(clock);
    link.Arrive(0, "abc");
    link.Arrive(60, "defg");
    link.Arrive(130, "hij-next");
    const uint64_t start = clock.Milliseconds();
    uint8_t buffer[10];
    // Reads fall at 0, 50, 100 and 150 ms and bring abc, nothing, defg and hij. The last asks for
    // just the three bytes still missing, so the text behind them stays on the link.
    ASSERT_TRUE(link.ReadExact(buffer, sizeof buffer, 200));
    EXPECT_EQ(Text(buffer, 10), "abcdefghij");
    EXPECT_EQ(link.Left(), "-next");
    // A pause of 50 ms after each of the four reads.
    EXPECT_EQ(clock.Sleeps(), 4u);
    EXPECT_EQ(clock.Milliseconds() - start, 200u);
}

TEST(ReadExact, FailsWhenTheLastByteComesAfterTheTimeOut)
{
    FakeClock clock;
    ScriptedLink link(clock);
    link.Arrive(0, "12345");
    // Half the answer is there in time, but the rest comes 40 ms past the limit of 200.
    link.Arrive(240, "67890");
    uint8_t buffer[10];
    EXPECT_FALSE(link.ReadExact(buffer, sizeof buffer, 200));

    // Complete after the time-out is late too.
    FakeClock late;
    ScriptedLink slow(late);
    slow.Arrive(201, "0123456789");
    EXPECT_FALSE(slow.ReadExact(buffer, sizeof buffer, 200));
}

TEST(ReadExact, RefusesNothingToReadAndFailingReads)
{
    FakeClock clock;
    ScriptedLink link(clock);
    uint8_t buffer[4];
    EXPECT_FALSE(link.ReadExact(buffer, 0, 200));
    EXPECT_FALSE(link.ReadExact(nullptr, 4, 200));
    // A zero length or a null buffer is refused before the link is touched.
    EXPECT_EQ(link.reads, 0);
    link.failReads = true;
    EXPECT_FALSE(link.ReadExact(buffer, sizeof buffer, 200));
}

TEST(ReadUpTo, TellsHowManyBytesArrived)
{
    FakeClock clock;
    ScriptedLink link(clock);
    link.Arrive(0, "xyz");
    uint8_t buffer[8];
    // Goes in as the capacity and comes out as the number of bytes read. The call fails because 8
    // were asked for, yet the 3 that came are reported.
    size_t length = sizeof buffer;
    EXPECT_FALSE(link.ReadUpTo(buffer, length, 200));
    EXPECT_EQ(length, 3u);
}

TEST(ReadUntil, StopsAtAByteOfTheSetOrAFullBuffer)
{
    FakeClock clock;
    ScriptedLink link(clock);
    link.Arrive(0, "ab");
    link.Arrive(100, "c\nrest");
    const uint8_t lineFeed[] = {'\n'};
    uint8_t buffer[16];
    size_t length = sizeof buffer;
    // The line feed belongs to the result, and the text after it stays on the link.
    ASSERT_TRUE(link.ReadUntil(buffer, length, lineFeed, 1, 500));
    EXPECT_EQ(Text(buffer, length), "abc\n");

    // A full buffer ends the read with success as well, although no line feed came.
    length = 2;
    ASSERT_TRUE(link.ReadUntil(buffer, length, lineFeed, 1, 500));
    EXPECT_EQ(Text(buffer, length), "re");

    const uint8_t t[] = {'t'};
    // The s left in front of the t is passed over. After that the link is empty, so the second
    // wait times out.
    ASSERT_TRUE(link.WaitForByte(buffer, t, 1, 500));
    EXPECT_EQ(buffer[0], 't');
    EXPECT_FALSE(link.WaitForByte(buffer, t, 1, 500));
}

} // namespace
