#pragma once

#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>

// Option identifiers of SetOption and GetOption.
constexpr int LinkOptionComPort = 0x1000;
constexpr int LinkOptionBaudRate = 0x1001;
constexpr int LinkOptionWaitTxEmpty = 0x1002;
constexpr int LinkOptionTcpAddress = 0x2000;
constexpr int LinkOptionTcpPort = 0x2001;

enum class LinkKind { Serial = 1, Tcp = 2 };

// The byte pipe to the printer: polling reads that return at once with what is waiting,
// and time-limited reads built on them. Destroying a link closes it.
class DeviceLink {
public:
    DeviceLink(LinkKind kind, Clock& clock) : kind_(kind), clock_(clock) {}
    virtual ~DeviceLink() = default;
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    virtual bool Write(const uint8_t* data, size_t length) = 0;
    // Whatever is waiting, at most capacity bytes; nothing waiting is success with 0 bytes.
    virtual bool Read(uint8_t* buffer, size_t capacity, size_t& received) = 0;
    virtual bool Open() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool Close() = 0;
    virtual bool Purge() = 0;

    // As ReadExact, and length tells how many bytes arrived.
    virtual bool ReadUpTo(uint8_t* buffer, size_t& length, int timeout);
    // Exactly length bytes within the time-out; every successful read ends with a 50 ms pause.
    virtual bool ReadExact(uint8_t* buffer, size_t length, int timeout);
    // Single bytes until one is in the set; the last byte read is left in buffer[0].
    virtual bool WaitForByte(uint8_t* buffer, const uint8_t* set, size_t setLength, int timeout);
    // Single bytes into the buffer until one is in the set or the buffer is full.
    virtual bool ReadUntil(uint8_t* buffer, size_t& length, const uint8_t* set, size_t setLength, int timeout);

    virtual int LongTimeout() const = 0;
    virtual int ShortTimeout() const = 0;

    virtual bool SetOption(int option, int value);
    virtual int GetOption(int option, int& value) const;

    LinkKind Kind() const { return kind_; }

protected:
    Clock& LinkTime() { return clock_; }
    // Waits until bytes are queued or the time has passed, so that an exact read does not
    // sleep past an answer that has already arrived. Links without a device wait nothing.
    virtual void AwaitInput(uint64_t /*milliseconds*/) {}

private:
    // Reads into buffer until length bytes arrived; total tells how many did.
    bool ReadWithin(uint8_t* buffer, size_t length, int timeout, size_t& total);
    // Reads single bytes until one is in the set or, when they are kept, the buffer is full.
    // Bytes that are not kept all land in buffer[0].
    bool ReadSingleBytes(uint8_t* buffer, size_t& length, const uint8_t* set, size_t setLength, int timeout,
                         bool keep);

    LinkKind kind_;
    Clock& clock_;
};
