// A 200-line receipt sent to the simulated printer over loopback TCP and over a
// pseudo-terminal at 115200 baud, against the protocol's floor measured in the same run:
// the 50 ms pause every exact read ends with, plus the bytes on the wire at the baud rate.

#include "tillpost/CommandLine.h"
#include "tools/ecr-sim/SimulatorLink.h"

#include "platform/Profile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int ReceiptLines = 200;
constexpr int BaudRate = 115200;
constexpr double PausePerExactRead = 0.050;
// So 115200 baud carry 11520 bytes a second.
constexpr double BitsPerByte = 10; // start bit, 8 data bits, stop bit

class StderrDisplay : public ErrorDisplay {
public:
    void ShowError(const std::string& caption, const std::string& text) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
};

std::string BenchReceipt()
{
    std::string text = "BELUN\n";
    for (int line = 1; line < ReceiptLines; ++line) {
        char item[64];
        std::snprintf(item, sizeof item, "*ITEM %-19d%08d0%09dx01", line, line * 100, 1000);
        text += item;
        text += "\n";
    }
    return text + "T0000010000 TOTAL\nEND BELUN\n";
}

struct Exchange {
    int exactReads = 0;
    size_t wireBytes = 0;
};

// What the run put on the wire, from the frames the printer received.
Exchange Count(const std::vector<std::string>& frames)
{
    Exchange exchange;
    for (const std::string& frame : frames) {
        exchange.wireBytes += frame.size();
        // Both sides of the comparison are plain char, so the byte 0xAA matches whether char is
        // signed or not. A frame with another first byte adds its size but no read.
        bool fromSender = !frame.empty() && (frame[0] == '\xAA' || frame[0] == '\x02');
        if (!fromSender)
            continue;
        ++exchange.exactReads;
        exchange.wireBytes += 10;
        // The size is tested before the eighth byte is looked at. Such a frame counts 2 reads and
        // 44 bytes in all: its own 11, the 10 above and 23 here.
        if (frame.size() == 11 && frame[7] == 'z') {
            ++exchange.exactReads;
            exchange.wireBytes += 23;
        }
    }
    return exchange;
}

// Does one timed run over the given transport and prints its row. False when the simulator does
// not start or the run ends with a code other than 0; no row is printed then.
bool Run(const char* name, SimulatorTransport transport, const std::filesystem::path& folder)
{
    RunningSimulator simulator({}, transport, ServeOptions{transport == SimulatorTransport::Pty, {}});
    if (!simulator.Ready()) {
        std::fprintf(stderr, "%s: the simulator did not start\n", name);
        return false;
    }
    std::filesystem::path ini = folder / (std::string(name) + ".ini");
    std::filesystem::remove(ini);
    std::string address;
    if (transport == SimulatorTransport::Pty) {
        // The port name is mapped to the pseudo-terminal's path in the ini file, so the address
        // can be given as a serial port with its baud rate, "COM5:115200".
        WriteProfileString(ini, "ports", "COM5", simulator.SlavePath());
        address = "COM5:" + std::to_string(BaudRate);
    } else {
        address = "127.0.0.1:" + std::to_string(simulator.Port());
    }
    std::filesystem::path receipt = folder / "receipt.txt";
    std::ofstream(receipt, std::ios::binary) << BenchReceipt();

    StderrDisplay display;
    // Written before the settings are built from this file.
    WriteProfileString(ini, "error", "show", "1");
    Printer printer{SenderSettings(ini), display};
    // Starting the simulator and writing the receipt are done by now, so only the sending is
    // timed.
    auto start = std::chrono::steady_clock::now();
    int code = RunCommandLine(printer, receipt.string(), "0", address);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (code != 0) {
        std::fprintf(stderr, "%s: the run ended with code %d\n", name, code);
        return false;
    }
    Exchange exchange = Count(simulator.Simulator().Frames());
    // TCP has no baud rate, so its floor is the pauses alone. On the pseudo-terminal, 10 exact
    // reads and 1152 bytes make 0.5 s + 0.1 s = 0.6 s.
    double wire = transport == SimulatorTransport::Pty ? exchange.wireBytes * BitsPerByte / BaudRate : 0;
    double floor = exchange.exactReads * PausePerExactRead + wire;
    std::printf("%-13s wall %7.3f s | floor %7.3f s, wall/floor %.3f | %d exact reads, %zu bytes%s\n", name, wall,
                floor, wall / floor, exchange.exactReads, exchange.wireBytes,
                transport == SimulatorTransport::Pty ? " at 115200 baud" : "");
    return true;
}

} // namespace

int main()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tillpost-bench-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so pattern must be a writable string and
    // is read only afterwards.
    if (!mkdtemp(pattern.data()))
        return 1;
    std::filesystem::path folder = pattern;
    std::printf("%d-line receipt\n", ReceiptLines);
    // Keeps the heading ahead of error messages when the standard output is buffered.
    std::fflush(stdout);
    bool ok = Run("tcp-loopback", SimulatorTransport::Tcp, folder);
    // Run stands before ok, so the second transport is measured even when the first failed.
    ok = Run("pty-115200", SimulatorTransport::Pty, folder) && ok;
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
