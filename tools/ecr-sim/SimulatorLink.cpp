#include "tools/ecr-sim/SimulatorLink.h"

#include "platform/WriteAll.h"
#include "tillpost/TermiosSpeeds.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace {

// Frames longer than this without an LF are junk and are dropped.
constexpr size_t FrameLimit = 65536;

// The baud rate the sender set the port to; 0 when it cannot be told.
int LineRate(int slave)
{
    termios line{};
    if (tcgetattr(slave, &line) != 0)
        return 0;
    return BaudRateOf(cfgetospeed(&line));
}

} // namespace

RunningSimulator::RunningSimulator(SimulatorConfig config, SimulatorTransport transport, ServeOptions options,
                                   int tcpPort)
    : simulator_(std::move(config)), options_(std::move(options))
{
    if (pipe2(stop_, O_CLOEXEC) != 0)
        return;
    if (transport == SimulatorTransport::Pty) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        char name[128];
        if (ptsname_r(master_, name, sizeof name) != 0)
            return;
        slavePath_ = name;
        // Held open so the line keeps its settings and the master never sees a hang-up
        // between two runs of the sender.
        slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0)
            return;
        termios line{};
        tcgetattr(slave_, &line);
        cfmakeraw(&line);
        tcsetattr(slave_, TCSANOW, &line);
        ready_ = true;
        thread_ = std::thread([this] { ServePty(); });
        return;
    }
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        return;
    int reuse = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(tcpPort));
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    port_ = ntohs(address.sin_port);
    ready_ = true;
    thread_ = std::thread([this] { ServeTcp(); });
}

RunningSimulator::~RunningSimulator()
{
    if (stop_[1] >= 0)
        WriteAll(stop_[1], "x", 1);
    if (thread_.joinable())
        thread_.join();
    for (int fd : {stop_[0], stop_[1], master_, slave_, listener_})
        if (fd >= 0)
            close(fd);
}

bool RunningSimulator::Pause(int milliseconds)
{
    pollfd stop{stop_[0], POLLIN, 0};
    return poll(&stop, 1, milliseconds) == 0;
}

void RunningSimulator::Log(const char* direction, const std::string& bytes)
{
    if (options_.log.empty() || bytes.empty())
        return;
    std::ofstream(options_.log, std::ios::app) << direction << ' ' << ShowFrame(bytes) << '\n';
}

void RunningSimulator::ServePty()
{
    ServeConnection(master_, false);
}

void RunningSimulator::ServeTcp()
{
    for (;;) {
        pollfd waiting[2] = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        if (poll(waiting, 2, -1) < 0 && errno != EINTR)
            return;
        if (waiting[0].revents)
            return;
        if (!(waiting[1].revents & POLLIN))
            continue;
        int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        bool goOn = ServeConnection(connection, true);
        close(connection);
        if (!goOn)
            return;
    }
}

bool RunningSimulator::ServeConnection(int connection, bool canClose)
{
    std::string pending;
    for (;;) {
        pollfd waiting[2] = {{stop_[0], POLLIN, 0}, {connection, POLLIN, 0}};
        if (poll(waiting, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (waiting[0].revents)
            return false;
        char buffer[4096];
        ssize_t count = read(connection, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count <= 0)
            return true;
        pending.append(buffer, static_cast<size_t>(count));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string frame = pending.substr(0, end + 1);
            pending.erase(0, end + 1);
            Log(">", frame);
            for (const Answer& answer : simulator_.Receive(frame)) {
                if (answer.close && canClose)
                    return true;
                if (!Deliver(connection, frame, answer))
                    return false;
            }
        }
        if (pending.size() > FrameLimit)
            pending.clear();
    }
}

bool RunningSimulator::Deliver(int connection, const std::string& frame, const Answer& answer)
{
    if (answer.bytes.empty() || answer.close)
        return true;
    if (answer.delay > 0 && !Pause(answer.delay))
        return false;
    if (options_.pace && slave_ >= 0) {
        if (int rate = LineRate(slave_)) {
            long micros = static_cast<long>(frame.size() + answer.bytes.size()) * 10L * 1000000L / rate;
            timespec wire{micros / 1000000L, (micros % 1000000L) * 1000L};
            nanosleep(&wire, nullptr);
        }
    }
    Log("<", answer.bytes);
    // A sender that has gone away is not the simulator's fault: it serves the next one.
    if (answer.splitPause <= 0) {
        SendAll(connection, answer.bytes.data(), answer.bytes.size());
        return true;
    }
    size_t piece = (answer.bytes.size() + 2) / 3;
    for (size_t at = 0; at < answer.bytes.size(); at += piece) {
        if (at > 0 && !Pause(answer.splitPause))
            return false;
        SendAll(connection, answer.bytes.data() + at, std::min(piece, answer.bytes.size() - at));
    }
    return true;
}
