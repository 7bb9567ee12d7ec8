#include "e2e/XvfbDisplay.h"

#include <csignal>
#include <chrono>
#include <thread>

XvfbDisplay::XvfbDisplay()
{
    // Xvfb says which display it took once it accepts clients, and passes over a lock that a
    // killed server left. Without a reset when the last client leaves, the backdrop and the
    // settings stay.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string> {"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
        ChildSetup {.output = logs_ / "display", .errors = logs_ / "xvfb.err"});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server_->Running() && std::chrono::steady_clock::now() < deadline) {
        std::string number = logs_.Read("display");
        if (number.ends_with('\n')) {
            name_ = ":" + number.substr(0, number.size() - 1);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    server_.reset();
}

XvfbDisplay::~XvfbDisplay()
{
    if (!server_)
        return;
    server_->Signal(SIGTERM);
    server_->Wait(std::chrono::seconds(5));
}

std::optional<std::string> XvfbDisplay::Client(const std::vector<std::string>& arguments) const
{
    ChildProcess client(arguments,
                        {.output = logs_ / "client.out", .errors = logs_ / "client.err", .variables = {Variable()}});
    std::optional<int> code = client.Wait(std::chrono::seconds(10)).exitCode;
    if (code != 0)
        return std::nullopt;
    return logs_.Read("client.out");
}

std::optional<std::string> XvfbDisplay::WaitForWindow(const std::string& title, int seconds) const
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::optional<std::string> found = Client({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
        if (found && !found->empty())
            return found->substr(0, found->find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}
