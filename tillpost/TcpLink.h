#pragma once

#include "tillpost/DeviceLink.h"

#include <cstdint>
#include <optional>
#include <string>

// A printer reached over TCP (IPv4). Opening retries the connection for about 30 seconds.
// What is the same on every system is TcpLink.cpp; the socket calls are in TcpLinkPosix.cpp
// (BSD sockets) and TcpLinkWin32.cpp (Winsock).
class TcpLink : public DeviceLink {
public:
    explicit TcpLink(Clock& clock) : DeviceLink(LinkKind::Tcp, clock) {}
    ~TcpLink() override;

    bool Write(const uint8_t* data, size_t length) override;
    bool Read(uint8_t* buffer, size_t capacity, size_t& received) override;
    bool Open() override;
    bool IsOpen() const override;
    bool Close() override;
    bool Purge() override;
    int LongTimeout() const override { return 10000; }
    int ShortTimeout() const override { return 1000; }
    bool SetOption(int option, int value) override;
    int GetOption(int option, int& value) const override;

protected:
    void AwaitInput(uint64_t milliseconds) override;

private:
    // A new stream socket into socket_; false when none can be made.
    bool MakeSocket();
    // One connection attempt, waiting at most the time given.
    bool Connect(uint64_t milliseconds);
    void CloseSocket();

    // The system's socket: a descriptor, or a Winsock socket.
    static constexpr std::intptr_t Closed = -1;

    int port_ = 5445;
    // Network byte order.
    uint32_t address_ = 0;
    std::intptr_t socket_ = Closed;
};

// A dotted IPv4 address, or the first IPv4 address the name resolves to (network byte order).
std::optional<uint32_t> ResolveHost(const std::string& host);
