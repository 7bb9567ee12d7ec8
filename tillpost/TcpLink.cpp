#include "tillpost/TcpLink.h"

#include <algorithm>

namespace {

constexpr int ConnectAttempts = 30;
constexpr uint64_t AttemptSpacing = 1000;

} // namespace

TcpLink::~TcpLink()
{
    Close();
}

// An attempt waits at most the spacing of the attempts, so a host that drops the connection
// request costs the same as one that refuses it.
bool TcpLink::Open()
{
    Close();
    for (int attempt = 1; attempt <= ConnectAttempts; ++attempt) {
        uint64_t start = LinkTime().Milliseconds();
        // A socket that cannot be made is not worth waiting for.
        if (!MakeSocket())
            return false;
        if (Connect(AttemptSpacing))
            return true;
        Close();
        uint64_t spent = LinkTime().Milliseconds() - start;
        LinkTime().Sleep(AttemptSpacing - std::min(spent, AttemptSpacing));
    }
    return false;
}

bool TcpLink::IsOpen() const
{
    return socket_ != Closed;
}

bool TcpLink::Close()
{
    if (socket_ != Closed)
        CloseSocket();
    socket_ = Closed;
    return true;
}

bool TcpLink::Purge()
{
    if (socket_ == Closed)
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
    return socket_ != Closed ? Open() : true;
}

int TcpLink::GetOption(int option, int& value) const
{
    if (option == LinkOptionTcpAddress)
        value = static_cast<int>(address_);
    else if (option == LinkOptionTcpPort)
        value = port_;
    return 0;
}
