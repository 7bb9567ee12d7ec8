#include "support/ChildProcess.h"
#include "support/Eventually.h"
#include "SenderFixture.h"

#include "tillpost/CommandLine.h"
#include "tillpost/Frames.h"
#include "tools/ecr-sim/FaultText.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace {

struct FaultCase {
    const char* text;
    FaultKind kind;
    FaultTarget target;
    int index;
    int milliseconds;
};

class FaultText : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultText, NamesKindTargetAndDelay)
{
    const FaultCase& test = GetParam();
    std::optional<Fault> fault = ParseFault(test.text);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, test.kind);
    EXPECT_EQ(fault->target, test.target);
    EXPECT_EQ(fault->index, test.index);
    EXPECT_EQ(fault->milliseconds, test.milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Texts, FaultText,
                         testing::Values(FaultCase{"nack@2", FaultKind::Nack, FaultTarget::Command, 2, 0},
                                         FaultCase{"nack", FaultKind::Nack, FaultTarget::Command, 0, 0},
                                         FaultCase{"late@final:2500", FaultKind::Late, FaultTarget::Final, 0, 2500},
                                         FaultCase{"split:30", FaultKind::Split, FaultTarget::Command, 0, 30},
                                         FaultCase{"silence@probe", FaultKind::Silence, FaultTarget::Probe, 0, 0},
                                         FaultCase{"badcrc@1", FaultKind::BadChecksum, FaultTarget::Command, 1, 0},
                                         FaultCase{"close@3", FaultKind::Close, FaultTarget::Command, 3, 0}),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             // "late@final:2500" is named late_final_2500.
                             std::string name = info.param.text;
                             std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

TEST(FaultText, RefusesWhatItDoesNotKnow)
{
    for (const char* text : {"", "boom", "nack@", "nack@x", "late:abc", "late:-5", "nack@-1", "@2"})
        EXPECT_FALSE(ParseFault(text)) << text;
}

ChildSetup Streams(const TempFolder& folder)
{
    return {.output = folder / "stdout.txt", .errors = folder / "stderr.txt"};
}

// The address the simulator program announces on its first line, waiting up to 5 s.
std::string Announced(const TempFolder& folder)
{
    std::string announced;
    Eventually([&] {
        announced = folder.Read("stdout.txt");
        return announced.find('\n') != std::string::npos;
    });
    EXPECT_TRUE(announced.starts_with("tcp 127.0.0.1:")) << announced;
    return announced.starts_with("tcp ") ? announced.substr(4, announced.find('\n') - 4) : std::string();
}

// A connection to the port of an address "127.0.0.1:port"; -1 when refused.
int ConnectTo(const std::string& address)
{
    return ConnectToLoopback(std::stoi(address.substr(address.find(':') + 1)));
}

// What arrives on the connection within a second, up to length bytes.
std::string Receive(int handle, size_t length)
{
    std::string received;
    pollfd waiting{handle, POLLIN, 0};
    while (received.size() < length && poll(&waiting, 1, 1000) == 1) {
        char buffer[64];
        ssize_t count = recv(handle, buffer, std::min(sizeof buffer, length - received.size()), 0);
        if (count <= 0)
            break;
        received.append(buffer, static_cast<size_t>(count));
    }
    return received;
}

// The program users start: it prints where it listens, serves a receipt, logs the frames
// and ends on SIGTERM.
TEST(EcrSimProgram, ServesOnLoopbackUntilStopped)
{
    TempFolder folder;
    ChildProcess simulator({ECR_SIM_PROGRAM, "--tcp", "0", "--serial", "000042", "--receipt", "77", "--log",
                            (folder / "frames.log").string()},
                           Streams(folder));
    ASSERT_TRUE(simulator.Started());
    std::string address = Announced(folder);
    ASSERT_FALSE(address.empty());

    RecordingDisplay display;
    Printer printer(SenderSettings(folder / "tillpost.ini"), display);
    std::filesystem::path receipt = folder.Write("receipt.txt", Receipt({}));
    WriteProfileString(folder / "tillpost.ini", "log", "file", (folder / "check.ini").string());
    EXPECT_EQ(RunCommandLine(printer, receipt.string(), "42", address), 0);
    EXPECT_EQ(ReadProfileString(folder / "check.ini", "check", "number", ""), "00077");

    simulator.Signal(SIGTERM);
    EXPECT_EQ(simulator.Wait(std::chrono::seconds(5)).exitCode, 0);
    std::string log = folder.Read("frames.log");
    EXPECT_NE(log.find("> <aa>?95<0a>\n< <0e>00004208<0a>\n"), std::string::npos) << log;
    EXPECT_NE(log.find("> <aa>000042z"), std::string::npos);
}

// A sender that hangs up while a split answer is on its way: the simulator stays up and
// serves the next connection. That one waits in the queue until the pieces have gone to
// the closed one, and a simulator killed by writing them would reset it unanswered.
TEST(EcrSimProgram, OutlivesASenderThatLeavesDuringAnAnswer)
{
    TempFolder folder;
    ChildProcess simulator({ECR_SIM_PROGRAM, "--tcp", "0", "--fault", "split@probe:40"}, Streams(folder));
    ASSERT_TRUE(simulator.Started());
    std::string address = Announced(folder);
    ASSERT_FALSE(address.empty());
    const std::string probe = "\xAA?95\n";
    int leaving = ConnectTo(address);
    ASSERT_GE(leaving, 0);
    ASSERT_EQ(send(leaving, probe.data(), probe.size(), MSG_NOSIGNAL), static_cast<ssize_t>(probe.size()));
    close(leaving);

    int next = ConnectTo(address);
    ASSERT_GE(next, 0) << "the simulator has gone";
    ASSERT_EQ(send(next, probe.data(), probe.size(), MSG_NOSIGNAL), static_cast<ssize_t>(probe.size()));
    EXPECT_EQ(Receive(next, 10), PrinterShortAnswer(StatusProbeAck, "123456"));
    close(next);
    simulator.Signal(SIGTERM);
    EXPECT_EQ(simulator.Wait(std::chrono::seconds(5)).exitCode, 0);
}

TEST(EcrSimProgram, RefusesUnknownOptionsAndValues)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--pty", "--fault", "boom"}, "unknown fault boom"},
        {{"--tcp", "port"}, "not a TCP port: port"},
        {{"--tcp", "70000"}, "not a TCP port: 70000"},
        {{"--pty", "--answers", "a"}, "--answers takes both, aa or 02, not a"},
        {{"--pty", "--probe-status", "nack"}, "--probe-status takes ack, not nack"},
        {{"--pty", "--receipt", "-1"}, "not a receipt number: -1"},
        {{"--pty", "--verbose"}, "unknown option --verbose"},
    };
    for (const auto& [options, message] : cases) {
        TempFolder folder;
        std::vector<std::string> arguments{ECR_SIM_PROGRAM};
        arguments.insert(arguments.end(), options.begin(), options.end());
        EXPECT_EQ(RunProgram(arguments, Streams(folder), std::chrono::seconds(5)).exitCode, 2) << message;
        EXPECT_TRUE(folder.Read("stderr.txt").starts_with("ecr-sim: " + message + "\n")) << folder.Read("stderr.txt");
    }
}

} // namespace
