// ecr-sim: a fiscal printer for trying the sender without one. It serves on a
// pseudo-terminal (map the printed slave device to a COM name in tillpost.ini) or on a
// TCP port of 127.0.0.1, until it is interrupted.

#include "tools/ecr-sim/FaultText.h"
#include "tools/ecr-sim/SimulatorLink.h"

#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

const char* const Usage =
    "usage: ecr-sim (--pty | --tcp PORT) [options]\n"
    "  --serial NNNNNN      serial number of the printer (default 123456)\n"
    "  --answers both|aa|02 start bytes whose probes are answered (default both)\n"
    "  --probe-status ack   answer probes with 0x06 instead of 0x0E\n"
    "  --receipt N          number of the next receipt, up to 99999 (default 1)\n"
    "  --fault KIND[@TARGET][:MS]  plant a fault; repeatable. KIND: nack badcrc wrongserial\n"
    "                       nolf badstatus badmarker late split silence garbage close (tcp);\n"
    "                       TARGET: probe, final or a command number (1 = opening)\n"
    "  --pace               answer no faster than a wire at the port's baud rate (pty)\n"
    "  --log FILE           append the frames received and sent to FILE\n";

// Prints the message ahead of the usage text and hands back 2, so main can return the call itself
// as its exit code.
int Fail(const std::string& message)
{
    std::cerr << "ecr-sim: " << message << '\n' << Usage;
    return 2;
}

// The whole text as a decimal number no larger than the limit, or nothing.
std::optional<unsigned long> Number(std::string_view text, unsigned long limit)
{
    unsigned long value = 0;
    // For an unsigned value from_chars takes neither a sign nor leading blanks, so "-1" and " 80"
    // are refused rather than wrapped or trimmed.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit: "80x" yields 80 with end before the
    // "x", and only the comparison with the end of the text turns it down.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > limit)
        return std::nullopt;
    return value;
}

} // namespace

// Options are taken from left to right, so a repeated one replaces the earlier value, except
// --fault, whose faults add up in the order given. A bad option ends the run before anything is
// set up.
int main(int argc, char** argv)
{
    SimulatorConfig config;
    ServeOptions options;
    std::optional<SimulatorTransport> transport;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        // An option that needs a value but stands last fails its test below and reaches the final
        // branch, so a bare "--tcp" is reported as unknown.
        bool hasValue = i + 1 < argc;
        if (option == "--pty") {
            transport = SimulatorTransport::Pty;
        } else if (option == "--tcp" && hasValue) {
            transport = SimulatorTransport::Tcp;
            // 0 passes and asks for any free port, which is why the port printed later comes from
            // the simulator and not from this value.
            std::optional<unsigned long> number = Number(argv[++i], 65535);
            if (!number)
                return Fail(std::string("not a TCP port: ") + argv[i]);
            port = static_cast<int>(*number);
        } else if (option == "--serial" && hasValue) {
            config.serialNumber = argv[++i];
            if (config.serialNumber.size() != 6)
                return Fail("the serial number has six characters");
        } else if (option == "--answers" && hasValue) {
            std::string_view which = argv[++i];
            if (which != "both" && which != "aa" && which != "02")
                return Fail(std::string("--answers takes both, aa or 02, not ") + argv[i]);
            // Each type is switched off by the other's name: "aa" leaves type 0 on and type 1 off,
            // "02" the reverse, and "both" leaves the two on.
            config.answersType0 = which != "02";
            config.answersType1 = which != "aa";
        } else if (option == "--probe-status" && hasValue) {
            if (std::string_view(argv[++i]) != "ack")
                return Fail(std::string("--probe-status takes ack, not ") + argv[i]);
            config.probeStatus = 0x06;
        } else if (option == "--receipt" && hasValue) {
            std::optional<unsigned long> number = Number(argv[++i], 99999);
            if (!number)
                return Fail(std::string("not a receipt number: ") + argv[i]);
            config.receiptNumber = static_cast<unsigned>(*number);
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
    // A new thread inherits this mask. Were the signals left unblocked, their default action would
    // end the process at once, without running the simulator's destructor.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    RunningSimulator simulator(config, *transport, options, port);
    if (!simulator.Ready())
        return Fail("cannot set up the " + std::string(*transport == SimulatorTransport::Pty ? "pseudo-terminal" : "port"));
    // std::endl flushes, so a script reading this through a pipe gets the line while the process
    // sits in the wait.
    if (*transport == SimulatorTransport::Pty)
        std::cout << "pty " << simulator.SlavePath() << std::endl;
    else
        std::cout << "tcp 127.0.0.1:" << simulator.Port() << std::endl;
    int signal = 0;
    // Sleeps until either signal arrives; which one does not matter. Returning from main then
    // destroys the simulator, which ends its serving.
    sigwait(&stopSignals, &signal);
    return 0;
}
