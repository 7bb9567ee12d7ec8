#pragma once

#include "RecordingDisplay.h"

#include "support/Eventually.h"
#include "support/TempFolder.h"

#include "platform/Profile.h"
#include "tillpost/Printer.h"
#include "tools/ecr-sim/SimulatorLink.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

inline const char* TransportName(SimulatorTransport transport)
{
    return transport == SimulatorTransport::Pty ? "Pty" : "Tcp";
}

// A connection to a port of 127.0.0.1; -1 when it is refused.
inline int ConnectToLoopback(int port)
{
    int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(static_cast<uint16_t>(port));
    if (handle >= 0 && connect(handle, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        close(handle);
        return -1;
    }
    return handle;
}

// A simulated printer on a pseudo-terminal mapped to COM5, or on a loopback port, and a
// settings file of the sender's own in a fresh folder.
class SenderFixture {
public:
    explicit SenderFixture(SimulatorTransport transport, SimulatorConfig config = {})
        : transport_(transport), simulator_(std::make_unique<RunningSimulator>(std::move(config), transport))
    {
        if (!simulator_->Ready())
            ADD_FAILURE() << "the simulator did not start";
        if (transport == SimulatorTransport::Pty) {
            Setting("ports", "COM5", simulator_->SlavePath());
            // Opened before any link, so that the port's exclusive use does not keep it out.
            line_ = open(simulator_->SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        }
    }
    ~SenderFixture()
    {
        if (line_ >= 0)
            close(line_);
    }
    SenderFixture(const SenderFixture&) = delete;
    SenderFixture& operator=(const SenderFixture&) = delete;

    void Setting(const std::string& section, const std::string& key, const std::string& value)
    {
        ASSERT_TRUE(WriteProfileString(folder / "tillpost.ini", section, key, value));
    }

    // The address of the printer, as the command line gives it.
    std::string Address() const
    {
        return transport_ == SimulatorTransport::Pty ? "COM5" : "127.0.0.1:" + std::to_string(simulator_->Port());
    }

    const std::string& SlavePath() const { return simulator_->SlavePath(); }
    // The speed the printer's line is set to; the line keeps it after a run, as the printer
    // holds it open.
    speed_t LineSpeed() const
    {
        termios line{};
        tcgetattr(line_, &line);
        return cfgetospeed(&line);
    }
    SenderSettings Settings() const { return SenderSettings(folder / "tillpost.ini"); }
    EcrSimulator& Simulator() { return simulator_->Simulator(); }
    SimulatorTransport Transport() const { return transport_; }

    // Every frame the printer received from the sender. A marker sent down the same line
    // after the sender's last frame arrives after it, so all of them are in once it is. Over
    // TCP the marker comes on a connection of its own, which the printer serves only once
    // the sender has closed its own.
    std::vector<std::string> Frames()
    {
        SendMarker();
        auto markers = [this] {
            std::vector<std::string> frames = Simulator().Frames();
            return std::count(frames.begin(), frames.end(), Marker);
        };
        EXPECT_TRUE(Eventually([&] { return markers() == markersSent_; }))
            << "the printer did not get the marker; does the sender still hold the line?";
        std::vector<std::string> frames = Simulator().Frames();
        std::erase(frames, Marker);
        return frames;
    }

    // Frames the printer received, without the probes.
    std::vector<std::string> ReceiptFrames()
    {
        std::vector<std::string> frames;
        for (const std::string& frame : Frames())
            if (!(frame.size() == 5 && frame[1] == '?'))
                frames.push_back(frame);
        return frames;
    }

    TempFolder folder;

private:
    // No frame of the protocol; the printer leaves it unanswered.
    static constexpr std::string_view Marker = "marker\n";

    void SendMarker()
    {
        int line = transport_ == SimulatorTransport::Pty ? line_ : ConnectToLoopback(simulator_->Port());
        EXPECT_EQ(write(line, Marker.data(), Marker.size()), static_cast<ssize_t>(Marker.size()));
        ++markersSent_;
        if (line != line_)
            close(line);
    }

    SimulatorTransport transport_;
    std::unique_ptr<RunningSimulator> simulator_;
    int line_ = -1;
    long markersSent_ = 0;
};

// A command file around body lines, with LF line ends.
inline std::string Receipt(const std::vector<std::string>& body)
{
    std::string text = "BELUN\n";
    for (const std::string& line : body)
        text += line + "\n";
    return text + "T0000010000 TOTAL\nEND BELUN\n";
}
