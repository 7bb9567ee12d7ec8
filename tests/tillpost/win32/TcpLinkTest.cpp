#include "../LinkText.h"

#include "tillpost/TcpLink.h"

#include "support/Eventually.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <cstring>
#include <string>

namespace {

// A listening socket on a free port of 127.0.0.1, and the connection it accepted.
class Listener {
public:
    Listener()
    {
        WSADATA data{};
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        // The zeroed address asks for port 0, so the system picks a free one; getsockname then
        // reads back which.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~Listener()
    {
        HangUp();
        closesocket(listener_);
        WSACleanup();
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    bool Accept()
    {
        peer_ = accept(listener_, nullptr, nullptr);
        return peer_ != INVALID_SOCKET;
    }
    std::string Receive(int count)
    {
        std::string bytes(static_cast<size_t>(count), '\0');
        // MSG_WAITALL blocks until all the bytes are there or the connection ends; an error gives
        // an empty string.
        int got = recv(peer_, bytes.data(), count, MSG_WAITALL);
        bytes.resize(static_cast<size_t>(got > 0 ? got : 0));
        return bytes;
    }
    void Send(const std::string& bytes) { send(peer_, bytes.data(), static_cast<int>(bytes.size()), 0); }
    void HangUp()
    {
        if (peer_ != INVALID_SOCKET)
            closesocket(peer_);
        // The destructor hangs up again, so the handle is reset to keep it from being closed
        // twice.
        peer_ = INVALID_SOCKET;
    }
    // Closes the listener, so that its port refuses connections.
    void StopListening()
    {
        closesocket(listener_);
        listener_ = INVALID_SOCKET;
    }

    int port = 0;

private:
    SOCKET listener_ = INVALID_SOCKET;
    SOCKET peer_ = INVALID_SOCKET;
};

void Target(TcpLink& link, int port)
{
    // The address goes in network byte order, the port in host order.
    link.SetOption(LinkOptionTcpAddress, static_cast<int>(htonl(INADDR_LOOPBACK)));
    link.SetOption(LinkOptionTcpPort, port);
}

TEST(TcpLink, GivesUpAfterThirtyAttemptsASecondApart)
{
    int port = 0;
    {
        Listener closed;
        closed.StopListening();
        port = closed.port;
    }
    FakeClock clock;
    TcpLink link(clock);
    Target(link, port);
    const uint64_t start = clock.Milliseconds();
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(clock.Sleeps(), 30u);
    EXPECT_EQ(clock.Milliseconds() - start, 30000u);
}

TEST(TcpLink, CarriesBytesAndPurgesOverLoopback)
{
    Listener printer;
    TcpLink link(CurrentClock());
    Target(link, printer.port);
    // The listen queue completes the connection, so Open can succeed before Accept is called on
    // this same thread.
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(printer.Accept());

    const uint8_t frame[] = {0xAA, '?', '9', '5', '\n'};
    ASSERT_TRUE(link.Write(frame, sizeof frame));
    EXPECT_EQ(printer.Receive(5), Text(frame, sizeof frame));

    // Loopback hands a small send over whole: once its first byte is there, all are.
    printer.Send(std::string(1000, 'j'));
    uint8_t buffer[16];
    ASSERT_TRUE(link.ReadExact(buffer, 1, 1000));
    EXPECT_TRUE(link.Purge());
    // Starts at 1 so that the 0 expected below has to come from Read, which succeeds even with
    // nothing waiting.
    size_t received = 1;
    EXPECT_TRUE(link.Read(buffer, sizeof buffer, received));
    EXPECT_EQ(received, 0u);

    printer.Send("0123456789");
    EXPECT_TRUE(link.ReadExact(buffer, 10, 1000));
    EXPECT_EQ(Text(buffer, 10), "0123456789");

    // A printer that hung up: reads see nothing, writes end in failure.
    printer.HangUp();
    EXPECT_FALSE(link.ReadExact(buffer, 10, 200));
    // The first write after a hang-up can still succeed, as TCP learns of it only from the peer's
    // reset; hence the repeats.
    EXPECT_TRUE(Eventually([&] { return !link.Write(frame, sizeof frame); }));

    ASSERT_TRUE(link.Close());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.Write(frame, 1));
    EXPECT_FALSE(link.Read(buffer, 1, received));
    EXPECT_FALSE(link.Purge());
}

} // namespace
