#pragma once

#include "tools/ecr-sim/EcrSimulator.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

// Where the simulated printer listens: the master side of a pseudo-terminal (the slave is
// the printer's COM port), or a TCP port on 127.0.0.1 taking one connection after another.
enum class SimulatorTransport { Pty, Tcp };

struct ServeOptions {
    // Delays every answer by the time its frame and itself take on a wire at the baud rate
    // the port is set to (pseudo-terminals only).
    bool pace = false;
    // Received frames and answers are appended here as readable lines when set.
    std::filesystem::path log;
};

// A simulator serving on its own thread until it is destroyed.
class RunningSimulator {
public:
    // tcpPort 0 takes any free port.
    RunningSimulator(SimulatorConfig config, SimulatorTransport transport, ServeOptions options = {},
                     int tcpPort = 0);
    ~RunningSimulator();
    RunningSimulator(const RunningSimulator&) = delete;
    RunningSimulator& operator=(const RunningSimulator&) = delete;

    // False when the pseudo-terminal or the port could not be set up.
    bool Ready() const { return ready_; }
    // The slave device of the pseudo-terminal.
    const std::string& SlavePath() const { return slavePath_; }
    int Port() const { return port_; }
    EcrSimulator& Simulator() { return simulator_; }

private:
    void ServePty();
    void ServeTcp();
    // Serves one connection; false when the simulator is being stopped.
    bool ServeConnection(int connection, bool canClose);
    bool Deliver(int connection, const std::string& frame, const Answer& answer);
    bool Pause(int milliseconds);
    void Log(const char* direction, const std::string& bytes);

    EcrSimulator simulator_;
    ServeOptions options_;
    bool ready_ = false;
    int stop_[2] = {-1, -1};
    int master_ = -1;
    int slave_ = -1;
    int listener_ = -1;
    std::string slavePath_;
    int port_ = 0;
    std::thread thread_;
};
