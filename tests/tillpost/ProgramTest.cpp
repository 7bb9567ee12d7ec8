#include "SenderFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string errors;
};

// Runs a copy of the program beside the fixture's settings file, without a desktop, and
// kills it if it has not ended within the limit.
Outcome RunProgram(SenderFixture& sender, std::vector<std::string> arguments, std::chrono::seconds limit)
{
    std::filesystem::path program = sender.folder / "tillpost";
    std::filesystem::copy_file(TILLPOST_PROGRAM, program, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::path errors = sender.folder / "stderr.txt";

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text = *entry;
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY="))
            environment.emplace_back(text);
    }
    arguments.insert(arguments.begin(), program.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    Outcome outcome;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return outcome;
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the program did not end in time";
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    outcome.errors = sender.folder.Read("stderr.txt");
    return outcome;
}

class Program : public testing::TestWithParam<SimulatorTransport> {};

TEST_P(Program, SendsAReceiptWithoutADisplay)
{
    SimulatorConfig config;
    config.answersType0 = false;
    SenderFixture sender(GetParam(), config);
    sender.Setting("log", "file", (sender.folder / "check.ini").string());
    sender.folder.Write("receipt.txt", Receipt({"PSOME TEXT HERE"}));
    Outcome outcome = RunProgram(sender, {(sender.folder / "receipt.txt").string(), "0", sender.Address()},
                                 std::chrono::seconds(60));
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(sender.folder.Read("check.ini"), "[check]\r\nnumber=00001\r\n");
    // The detected type went into the settings beside the copy.
    EXPECT_EQ(sender.Settings().ProtocolType(), 1);
}

TEST_P(Program, ShowsErrorsOnStandardErrorWithoutADesktop)
{
    SenderFixture sender(GetParam());
    sender.Setting("error", "show", "1");
    sender.Setting("error", "caption", "Casa 1");
    Outcome outcome = RunProgram(sender, {"receipt.txt", "1234567", sender.Address()}, std::chrono::seconds(60));
    EXPECT_EQ(outcome.exitCode, 12);
    EXPECT_EQ(outcome.errors, "Casa 1: Invalid serial number!\n");
}

TEST_P(Program, StaysQuietUnlessTheSettingsAskForMessages)
{
    SenderFixture sender(GetParam());
    Outcome outcome = RunProgram(sender, {(sender.folder / "none.txt").string(), "0", sender.Address()},
                                 std::chrono::seconds(60));
    EXPECT_EQ(outcome.exitCode, 30);
    EXPECT_EQ(outcome.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Transports, Program, testing::Values(SimulatorTransport::Pty, SimulatorTransport::Tcp),
                         [](const testing::TestParamInfo<SimulatorTransport>& info) {
                             return TransportName(info.param);
                         });

TEST(Program, PrinterThatHangsUpEndsInATimeout)
{
    SimulatorConfig config;
    config.faults = {{FaultKind::Close, FaultTarget::Command, 2}};
    SenderFixture sender(SimulatorTransport::Tcp, config);
    sender.folder.Write("receipt.txt", Receipt({"PSOME TEXT HERE"}));
    Outcome outcome = RunProgram(sender, {(sender.folder / "receipt.txt").string(), "0", sender.Address()},
                                 std::chrono::seconds(60));
    EXPECT_EQ(outcome.exitCode, 23);
}

} // namespace
