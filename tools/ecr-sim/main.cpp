// ecr-sim: a fiscal printer for trying the sender without one. It serves on a
// pseudo-terminal (map the printed slave device to a COM name in tillpost.ini) or on a
// TCP port of 127.0.0.1, until it is interrupted.

#include "tools/ecr-sim/FaultText.h"
#include "tools/ecr-sim/SimulatorLink.h"

#include <pthread.h>
#include <signal.h>

#include <optional>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

const char* const Usage =
    "usage: ecr-sim (--pty | --tcp PORT) [options]\n"
    "  --serial NNNNNN      serial number of the printer (default 123456)\n"
    "  --answers both|aa|02 start bytes whose probes are answered (default both)\n"
    "  --probe-status ack   answer probes with 0x06 instead of 0x0E\n"
    "  --receipt N          number of the next receipt (default 1)\n"
    "  --fault KIND[@TARGET][:MS]  plant a fault; repeatable. KIND: nack badcrc wrongserial\n"
    "                       nolf badstatus badmarker late split silence garbage close;\n"
    "                       TARGET: probe, final or a command number (1 = opening)\n"
    "  --pace               answer no faster than a wire at the port's baud rate (pty)\n"
    "  --log FILE           append the frames received and sent to FILE\n";

int Fail(const std::string& message)
{
    std::cerr << "ecr-sim: " << message << '\n' << Usage;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    SimulatorConfig config;
    ServeOptions options;
    std::optional<SimulatorTransport> transport;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        bool hasValue = i + 1 < argc;
        if (option == "--pty") {
            transport = SimulatorTransport::Pty;
        } else if (option == "--tcp" && hasValue) {
            transport = SimulatorTransport::Tcp;
            port = std::atoi(argv[++i]);
        } else if (option == "--serial" && hasValue) {
            config.serialNumber = argv[++i];
            if (config.serialNumber.size() != 6)
                return Fail("the serial number has six characters");
        } else if (option == "--answers" && hasValue) {
            std::string_view which = argv[++i];
            config.answersType0 = which != "02";
            config.answersType1 = which != "aa";
        } else if (option == "--probe-status" && hasValue) {
            config.probeStatus = std::string_view(argv[++i]) == "ack" ? 0x06 : 0x0E;
        } else if (option == "--receipt" && hasValue) {
            config.receiptNumber = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (option == "--fault" && hasValue) {
            std::optional<Fault> fault = ParseFault(argv[++i]);
            if (!fault)
                return Fail(std::string("unknown fault ") + argv[i]);
            config.faults.push_back(*fault);
        } else if (option == "--pace") {
            options.pace = true;
        } else if (option == "--log" && hasValue) {
            options.log = argv[++i];
        } else {
            return Fail(std::string("unknown option ") + argv[i]);
        }
    }
    if (!transport)
        return Fail("choose --pty or --tcp");

    // Blocked before the serving thread starts, so only the wait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    RunningSimulator simulator(config, *transport, options, port);
    if (!simulator.Ready())
        return Fail("cannot set up the " + std::string(*transport == SimulatorTransport::Pty ? "pseudo-terminal" : "port"));
    if (*transport == SimulatorTransport::Pty)
        std::cout << "pty " << simulator.SlavePath() << std::endl;
    else
        std::cout << "tcp 127.0.0.1:" << simulator.Port() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    return 0;
}
