#include "tillpost/DeviceLink.h"

#include <algorithm>

namespace {

constexpr int PollPause = 50;

bool InSet(uint8_t byte, const uint8_t* set, size_t setLength)
{
    return std::find(set, set + setLength, byte) != set + setLength;
}

} // namespace

bool DeviceLink::ReadWithin(uint8_t* buffer, size_t length, int timeout, size_t& total)
{
    total = 0;
    if (length == 0 || !buffer)
        return false;
    const uint64_t start = clock_.Milliseconds();
    const uint64_t limit = static_cast<uint64_t>(timeout);
    // One past the time-out, so that bytes arriving just too late are seen as late.
    auto awaitRest = [&] {
        uint64_t spent = clock_.Milliseconds() - start;
        AwaitInput(spent > limit ? 0 : limit - spent + 1);
    };
    size_t received = 0;
    awaitRest();
    if (!Read(buffer, length, received))
        return false;
    for (;;) {
        total += received;
        if (clock_.Milliseconds() - start > limit)
            return false;
        clock_.Sleep(PollPause);
        if (total >= length)
            return true;
        awaitRest();
        if (!Read(buffer + total, length - total, received))
            return false;
    }
}

bool DeviceLink::ReadUpTo(uint8_t* buffer, size_t& length, int timeout)
{
    size_t total = 0;
    bool complete = ReadWithin(buffer, length, timeout, total);
    length = total;
    return complete;
}

bool DeviceLink::ReadExact(uint8_t* buffer, size_t length, int timeout)
{
    size_t total = 0;
    return ReadWithin(buffer, length, timeout, total);
}

bool DeviceLink::ReadSingleBytes(uint8_t* buffer, size_t& length, const uint8_t* set, size_t setLength,
                                 int timeout, bool keep)
{
    size_t capacity = length;
    length = 0;
    if (capacity == 0 || !buffer)
        return false;
    uint64_t start = clock_.Milliseconds();
    for (;;) {
        size_t received = 0;
        if (!Read(buffer + length, 1, received))
            return false;
        if (received == 1) {
            uint8_t byte = buffer[length];
            if (keep)
                ++length;
            if (InSet(byte, set, setLength) || length == capacity)
                return true;
        }
        if (clock_.Milliseconds() - start > static_cast<uint64_t>(timeout))
            return false;
        if (received == 0)
            clock_.Sleep(PollPause);
    }
}

bool DeviceLink::WaitForByte(uint8_t* buffer, const uint8_t* set, size_t setLength, int timeout)
{
    size_t length = 1;
    return ReadSingleBytes(buffer, length, set, setLength, timeout, false);
}

bool DeviceLink::ReadUntil(uint8_t* buffer, size_t& length, const uint8_t* set, size_t setLength, int timeout)
{
    return ReadSingleBytes(buffer, length, set, setLength, timeout, true);
}

bool DeviceLink::SetOption(int, int)
{
    return true;
}

int DeviceLink::GetOption(int, int&) const
{
    return 0;
}
