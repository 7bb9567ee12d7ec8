#include "tillpost/TcpLink.h"

#include "platform/QueuedInput.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

bool TcpLink::MakeSocket()
{
    int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return false;
    socket_ = handle;
    return true;
}

bool TcpLink::Connect(uint64_t milliseconds)
{
    int handle = static_cast<int>(socket_);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port_));
    target.sin_addr.s_addr = address_;
    int flags = fcntl(handle, F_GETFL);
    fcntl(handle, F_SETFL, flags | O_NONBLOCK);
    int result = connect(handle, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (result != 0 && errno == EINPROGRESS) {
        pollfd waiting{handle, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        result = poll(&waiting, 1, static_cast<int>(std::min<uint64_t>(milliseconds, INT_MAX))) == 1 &&
                         getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0
                     ? 0
                     : -1;
    }
    fcntl(handle, F_SETFL, flags);
    return result == 0;
}

void TcpLink::CloseSocket()
{
    close(static_cast<int>(socket_));
}

bool TcpLink::Write(const uint8_t* data, size_t length)
{
    if (socket_ == Closed)
        return false;
    // A printer that has hung up must not kill the sender with SIGPIPE.
    ssize_t sent = send(static_cast<int>(socket_), data, length, MSG_NOSIGNAL);
    return sent >= 0 && static_cast<size_t>(sent) == length;
}

bool TcpLink::Read(uint8_t* buffer, size_t capacity, size_t& received)
{
    return ReadQueuedBytes(static_cast<int>(socket_), buffer, capacity, received);
}

void TcpLink::AwaitInput(uint64_t milliseconds)
{
    WaitForInput(static_cast<int>(socket_), milliseconds);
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
