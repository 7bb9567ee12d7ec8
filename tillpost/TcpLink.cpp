#include "tillpost/TcpLink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int ConnectAttempts = 30;
constexpr int AttemptSpacing = 1000;

sockaddr_in SocketAddress(uint32_t address, int port)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(static_cast<uint16_t>(port));
    socketAddress.sin_addr.s_addr = address;
    return socketAddress;
}

// A connection attempt waits at most the spacing of the attempts, so a host that drops
// the connection request costs the same as one that refuses it.
bool Connect(int handle, const sockaddr_in& address)
{
    int flags = fcntl(handle, F_GETFL);
    fcntl(handle, F_SETFL, flags | O_NONBLOCK);
    int result = connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (result != 0 && errno == EINPROGRESS) {
        pollfd waiting{handle, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        result = poll(&waiting, 1, AttemptSpacing) == 1 && getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                         error == 0
                     ? 0
                     : -1;
    }
    fcntl(handle, F_SETFL, flags);
    return result == 0;
}

} // namespace

TcpLink::~TcpLink()
{
    Close();
}

bool TcpLink::Open()
{
    Close();
    for (int attempt = 1; attempt <= ConnectAttempts; ++attempt) {
        uint64_t start = LinkTime().Milliseconds();
        // A socket that cannot be made is not worth waiting for.
        socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket_ < 0)
            return false;
        if (Connect(socket_, SocketAddress(address_, port_)))
            return true;
        Close();
        uint64_t spent = LinkTime().Milliseconds() - start;
        LinkTime().Sleep(AttemptSpacing - std::min<uint64_t>(spent, AttemptSpacing));
    }
    return false;
}

bool TcpLink::IsOpen() const
{
    return socket_ >= 0;
}

bool TcpLink::Close()
{
    if (socket_ >= 0)
        close(socket_);
    socket_ = -1;
    return true;
}

bool TcpLink::Write(const uint8_t* data, size_t length)
{
    if (socket_ < 0)
        return false;
    // A printer that has hung up must not kill the sender with SIGPIPE.
    ssize_t sent = send(socket_, data, length, MSG_NOSIGNAL);
    return sent >= 0 && static_cast<size_t>(sent) == length;
}

bool TcpLink::Read(uint8_t* buffer, size_t capacity, size_t& received)
{
    return ReadQueuedBytes(socket_, buffer, capacity, received);
}

bool TcpLink::Purge()
{
    if (socket_ < 0)
        return false;
    uint8_t discard[256];
    size_t received = 0;
    do {
        if (!Read(discard, sizeof discard, received))
            return false;
    } while (received > 0);
    return true;
}

bool TcpLink::SetOption(int option, int value)
{
    switch (option) {
    case LinkOptionTcpAddress:
        address_ = static_cast<uint32_t>(value);
        break;
    case LinkOptionTcpPort:
        port_ = value;
        break;
    default:
        return true;
    }
    return socket_ >= 0 ? Open() : true;
}

int TcpLink::GetOption(int option, int& value) const
{
    if (option == LinkOptionTcpAddress)
        value = static_cast<int>(address_);
    else if (option == LinkOptionTcpPort)
        value = port_;
    return 0;
}

std::optional<uint32_t> ResolveHost(const std::string& host)
{
    in_addr dotted{};
    if (inet_pton(AF_INET, host.c_str(), &dotted) == 1)
        return dotted.s_addr;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}
