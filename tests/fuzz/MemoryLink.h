#pragma once

#include "tillpost/DeviceLink.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Both directions of a line to a printer, kept outside the link, which the sender destroys
// when a run fails: the frames written, and the bytes for the sender to read, given
// beforehand or answered to each frame as it is written.
struct Wire {
    std::string toSender;
    size_t read = 0;
    std::vector<std::string> frames;
    std::function<std::string(std::string_view frame)> answer;

    // The bytes the sender read so far.
    std::string_view Read() const { return std::string_view(toSender).substr(0, read); }
};

// A serial link over a wire in memory: every byte is there as soon as it is written.
class MemoryLink : public DeviceLink {
public:
    MemoryLink(Clock& clock, Wire& wire) : DeviceLink(LinkKind::Serial, clock), wire_(wire) {}

    bool Write(const uint8_t* data, size_t length) override
    {
        wire_.frames.emplace_back(reinterpret_cast<const char*>(data), length);
        if (wire_.answer)
            wire_.toSender += wire_.answer(wire_.frames.back());
        return true;
    }
    bool Read(uint8_t* buffer, size_t capacity, size_t& received) override
    {
        received = std::min(capacity, wire_.toSender.size() - wire_.read);
        std::memcpy(buffer, wire_.toSender.data() + wire_.read, received);
        wire_.read += received;
        return true;
    }
    bool Open() override { return true; }
    bool IsOpen() const override { return true; }
    bool Close() override { return true; }
    bool Purge() override { return true; }
    int LongTimeout() const override { return 2000; }
    int ShortTimeout() const override { return 200; }

private:
    Wire& wire_;
};
