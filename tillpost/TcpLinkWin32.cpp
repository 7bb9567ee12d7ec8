#include "tillpost/TcpLink.h"

#include "platform/win32/WideText.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

namespace {

// Winsock 2.2, started on first use and left running for the rest of the process.
bool SocketsStarted()
{
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET SocketOf(std::intptr_t handle)
{
    return static_cast<SOCKET>(handle);
}

timeval TimeLimit(uint64_t milliseconds)
{
    milliseconds = std::min<uint64_t>(milliseconds, LONG_MAX / 1000);
    return timeval{static_cast<long>(milliseconds / 1000), static_cast<long>(milliseconds % 1000 * 1000)};
}

bool SetBlocking(SOCKET handle, bool blocking)
{
    u_long nonBlocking = blocking ? 0 : 1;
    return ioctlsocket(handle, FIONBIO, &nonBlocking) == 0;
}

} // namespace

bool TcpLink::MakeSocket()
{
    if (!SocketsStarted())
        return false;
    // Not handed down to programs the sender might start.
    SOCKET handle = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (handle == INVALID_SOCKET)
        return false;
    socket_ = static_cast<std::intptr_t>(handle);
    return true;
}

bool TcpLink::Connect(uint64_t milliseconds)
{
    SOCKET handle = SocketOf(socket_);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<u_short>(port_));
    target.sin_addr.s_addr = address_;
    if (!SetBlocking(handle, false))
        return false;
    int result = connect(handle, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (result != 0 && WSAGetLastError() == WSAEWOULDBLOCK) {
        // Success shows as writable, a refusal as an exception.
        fd_set connected;
        FD_ZERO(&connected);
        FD_SET(handle, &connected);
        fd_set refused = connected;
        timeval limit = TimeLimit(milliseconds);
        result = select(0, nullptr, &connected, &refused, &limit) == 1 && FD_ISSET(handle, &connected) ? 0 : -1;
    }
    return SetBlocking(handle, true) && result == 0;
}

void TcpLink::CloseSocket()
{
    closesocket(SocketOf(socket_));
}

bool TcpLink::Write(const uint8_t* data, size_t length)
{
    if (socket_ == Closed || length > INT_MAX)
        return false;
    int sent = send(SocketOf(socket_), reinterpret_cast<const char*>(data), static_cast<int>(length), 0);
    return sent >= 0 && static_cast<size_t>(sent) == length;
}

bool TcpLink::Read(uint8_t* buffer, size_t capacity, size_t& received)
{
    received = 0;
    u_long waiting = 0;
    if (socket_ == Closed || ioctlsocket(SocketOf(socket_), FIONREAD, &waiting) != 0)
        return false;
    if (waiting == 0)
        return true;
    int count = recv(SocketOf(socket_), reinterpret_cast<char*>(buffer),
                     static_cast<int>(std::min<size_t>({capacity, waiting, INT_MAX})), 0);
    if (count < 0)
        return false;
    received = static_cast<size_t>(count);
    return true;
}

void TcpLink::AwaitInput(uint64_t milliseconds)
{
    if (socket_ == Closed)
        return;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(SocketOf(socket_), &readable);
    timeval limit = TimeLimit(milliseconds);
    select(0, &readable, nullptr, nullptr, &limit);
}

std::optional<uint32_t> ResolveHost(const std::string& host)
{
    // An empty name names no host; Winsock would answer with this machine's own addresses.
    if (host.empty() || !SocketsStarted())
        return std::nullopt;
    std::wstring name = WideOfText(host);
    IN_ADDR dotted{};
    if (InetPtonW(AF_INET, name.c_str(), &dotted) == 1)
        return dotted.s_addr;
    ADDRINFOW hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW* found = nullptr;
    if (GetAddrInfoW(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    FreeAddrInfoW(found);
    return address;
}
