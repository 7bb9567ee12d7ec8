#include "../LinkText.h"

#include "tillpost/SerialLink.h"
#include "tillpost/TcpLink.h"

#include "support/Eventually.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

// The master side of a pseudo-terminal, its slave standing for COM7. The test keeps the
// slave open too, opened before any link, to see what is queued on it.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        char name[128] = {};
        ptsname_r(master, name, sizeof name);
        slave = name;
        watcher_ = open(name, O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal()
    {
        close(watcher_);
        close(master);
    }

    // Bytes given that have arrived on the slave and wait to be read.
    int Queued() const
    {
        int queued = -1;
        ioctl(watcher_, FIONREAD, &queued);
        return queued;
    }

    // What the link wrote, waiting up to a second for the count.
    std::string Take(size_t count)
    {
        std::string taken;
        pollfd waiting{master, POLLIN, 0};
        while (taken.size() < count && poll(&waiting, 1, 1000) == 1) {
            char buffer[256];
            ssize_t got = read(master, buffer, std::min(sizeof buffer, count - taken.size()));
            if (got <= 0)
                break;
            taken.append(buffer, static_cast<size_t>(got));
        }
        return taken;
    }
    void Give(const std::string& bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

    int master;
    std::string slave;

private:
    int watcher_;
};

std::unique_ptr<SerialLink> SerialOn(const std::string& device, int rate)
{
    auto link = std::make_unique<SerialLink>(CurrentClock(), [device](unsigned port) {
        return port == 7 ? device : std::string("/nonexistent");
    });
    link->SetOption(LinkOptionComPort, 7);
    link->SetOption(LinkOptionBaudRate, rate);
    return link;
}

TEST(SerialLink, CarriesBytesBothWaysOverAPseudoTerminal)
{
    PseudoTerminal terminal;
    std::unique_ptr<SerialLink> link = SerialOn(terminal.slave, 115200);
    ASSERT_TRUE(link->Open());
    const std::string frame = std::string("\xAA?\n\r\x00\x11\x13", 7);
    ASSERT_TRUE(link->Write(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()));
    EXPECT_EQ(terminal.Take(frame.size()), frame);

    uint8_t buffer[32];
    size_t received = 0;
    ASSERT_TRUE(link->Read(buffer, sizeof buffer, received));
    EXPECT_EQ(received, 0u);
    terminal.Give(std::string("\x06\r\n\x11\x00z", 6));
    ASSERT_TRUE(link->ReadExact(buffer, 6, 1000));
    EXPECT_EQ(Text(buffer, 6), std::string("\x06\r\n\x11\x00z", 6));

    terminal.Give("stale");
    ASSERT_TRUE(Eventually([&] { return terminal.Queued() == 5; }));
    ASSERT_TRUE(link->Purge());
    EXPECT_EQ(terminal.Queued(), 0);
    ASSERT_TRUE(link->Read(buffer, sizeof buffer, received));
    EXPECT_EQ(received, 0u);

    ASSERT_TRUE(link->Close());
    EXPECT_FALSE(link->IsOpen());
    EXPECT_FALSE(link->Write(buffer, 1));
    EXPECT_FALSE(link->Read(buffer, 1, received));
    EXPECT_FALSE(link->Purge());
}

TEST(SerialLink, ExactReadWaitsForALateAnswerAndPausesOnce)
{
    PseudoTerminal terminal;
    FakeClock clock;
    SerialLink link(clock, [&](unsigned) { return terminal.slave; });
    ASSERT_TRUE(link.Open());
    const uint64_t start = clock.Milliseconds();
    // The answer comes after the first look at the line: the read must wait for it rather
    // than sleep past it, and still end with its one pause.
    std::thread printer([&] {
        usleep(30000);
        terminal.Give("\x06\r\nabc");
    });
    uint8_t buffer[6];
    EXPECT_TRUE(link.ReadExact(buffer, 6, 1000));
    printer.join();
    EXPECT_EQ(Text(buffer, 6), "\x06\r\nabc");
    EXPECT_EQ(clock.Sleeps(), 1u);
    EXPECT_EQ(clock.Milliseconds() - start, 50u);
}

TEST(SerialLink, AcceptsOnlyTheListedBaudRates)
{
    PseudoTerminal terminal;
    for (int rate : {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
        EXPECT_TRUE(SerialOn(terminal.slave, rate)->Open()) << rate;
    for (int rate : {0, 14400, 230400})
        EXPECT_FALSE(SerialOn(terminal.slave, rate)->Open()) << rate;
}

TEST(SerialLink, SetOptionReopensAnOpenLink)
{
    PseudoTerminal terminal;
    std::unique_ptr<SerialLink> link = SerialOn(terminal.slave, 9600);
    EXPECT_TRUE(link->SetOption(LinkOptionWaitTxEmpty, 1));
    EXPECT_FALSE(link->IsOpen());
    ASSERT_TRUE(link->Open());
    EXPECT_TRUE(link->SetOption(LinkOptionBaudRate, 19200));
    EXPECT_TRUE(link->IsOpen());
    // A refused rate closes the link before the device is touched, so the next option
    // does not open it.
    EXPECT_FALSE(link->SetOption(LinkOptionBaudRate, 12345));
    EXPECT_TRUE(link->SetOption(LinkOptionBaudRate, 9600));
    EXPECT_FALSE(link->IsOpen());
    ASSERT_TRUE(link->Open());
    // A device that fails to open leaves the link waiting for the next option to retry.
    EXPECT_FALSE(link->SetOption(LinkOptionComPort, 8));
    EXPECT_TRUE(link->SetOption(LinkOptionComPort, 7));
    EXPECT_TRUE(link->IsOpen());
    EXPECT_TRUE(link->SetOption(0x4242, 1));
    int untouched = 5;
    EXPECT_EQ(link->GetOption(LinkOptionBaudRate, untouched), 0);
    EXPECT_EQ(untouched, 5);
}

// A loopback port with nobody listening on it.
int ClosedPort()
{
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

TEST(TcpLink, GivesUpAfterThirtyAttemptsASecondApartOrAtOnceWithoutASocket)
{
    FakeClock clock;
    TcpLink link(clock);
    link.SetOption(LinkOptionTcpAddress, static_cast<int>(htonl(INADDR_LOOPBACK)));
    link.SetOption(LinkOptionTcpPort, ClosedPort());
    const uint64_t start = clock.Milliseconds();
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(clock.Sleeps(), 30u);
    EXPECT_EQ(clock.Milliseconds() - start, 30000u);
    const uint64_t sleeps = clock.Sleeps();

    // No socket can be made when no descriptor is left below the limit (the lowest free one
    // is the limit). The refused port came first so that a sanitizer build's checks know
    // the link before descriptors run out.
    int lowest = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowest, 0);
    close(lowest);
    rlimit limits{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limits), 0);
    rlimit lowered = limits;
    lowered.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    bool opened = link.Open();
    setrlimit(RLIMIT_NOFILE, &limits);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(clock.Sleeps(), sleeps);
}

TEST(TcpLink, CarriesBytesAndPurgesOverLoopback)
{
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);

    TcpLink link(CurrentClock());
    link.SetOption(LinkOptionTcpAddress, static_cast<int>(htonl(INADDR_LOOPBACK)));
    link.SetOption(LinkOptionTcpPort, ntohs(address.sin_port));
    ASSERT_TRUE(link.Open());
    int peer = accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);

    const uint8_t frame[] = {0xAA, '?', '9', '5', '\n'};
    ASSERT_TRUE(link.Write(frame, sizeof frame));
    char got[5] = {};
    ASSERT_EQ(recv(peer, got, sizeof got, MSG_WAITALL), 5);
    EXPECT_EQ(std::memcmp(got, frame, 5), 0);

    std::string junk(1000, 'j');
    send(peer, junk.data(), junk.size(), 0);
    // Once the link's side has taken every byte, none is left unacknowledged here.
    ASSERT_TRUE(Eventually([&] {
        int unacknowledged = -1;
        return ioctl(peer, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
    }));
    EXPECT_TRUE(link.Purge());
    uint8_t buffer[16];
    size_t received = 1;
    EXPECT_TRUE(link.Read(buffer, sizeof buffer, received));
    EXPECT_EQ(received, 0u);

    send(peer, "0123456789", 10, 0);
    EXPECT_TRUE(link.ReadExact(buffer, 10, 1000));
    EXPECT_EQ(Text(buffer, 10), "0123456789");

    // A printer that hung up: reads see nothing, writes end in failure, never a signal.
    close(peer);
    EXPECT_FALSE(link.ReadExact(buffer, 10, 200));
    EXPECT_TRUE(Eventually([&] { return !link.Write(frame, sizeof frame); }));
    close(listener);
}

} // namespace
