#pragma once

#include "support/TempFolder.h"

#include "platform/Profile.h"
#include "tillpost/Printer.h"
#include "tools/ecr-sim/SimulatorLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

// Error boxes a run would show.
class RecordingDisplay : public ErrorDisplay {
public:
    void ShowError(const std::string& caption, const std::string& text) override
    {
        shown.push_back(caption + "|" + text);
    }
    std::vector<std::string> shown;
};

inline const char* TransportName(SimulatorTransport transport)
{
    return transport == SimulatorTransport::Pty ? "Pty" : "Tcp";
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
        if (transport == SimulatorTransport::Pty)
            Setting("ports", "COM5", simulator_->SlavePath());
    }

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
    SenderSettings Settings() const { return SenderSettings(folder / "tillpost.ini"); }
    EcrSimulator& Simulator() { return simulator_->Simulator(); }
    SimulatorTransport Transport() const { return transport_; }

    // Every frame the printer received, once the sender's last bytes have had time to arrive.
    std::vector<std::string> Frames()
    {
        std::vector<std::string> frames = Simulator().Frames();
        for (int quiet = 0; quiet < 5;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::vector<std::string> now = Simulator().Frames();
            quiet = now.size() == frames.size() ? quiet + 1 : 0;
            frames = std::move(now);
        }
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
    SimulatorTransport transport_;
    std::unique_ptr<RunningSimulator> simulator_;
};

// A command file around body lines, with LF line ends.
inline std::string Receipt(const std::vector<std::string>& body)
{
    std::string text = "BELUN\n";
    for (const std::string& line : body)
        text += line + "\n";
    return text + "T0000010000 TOTAL\nEND BELUN\n";
}
