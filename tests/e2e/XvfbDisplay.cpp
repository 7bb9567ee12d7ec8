#include "e2e/XvfbDisplay.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

bool DisplayInUse(int number)
{
    return fs::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
           fs::exists("/tmp/.X11-unix/X" + std::to_string(number));
}

} // namespace

XvfbDisplay::XvfbDisplay()
{
    for (int number = 60; number < 100; ++number) {
        if (DisplayInUse(number))
            continue;
        std::string name = ":" + std::to_string(number);
        // Without a reset when the last client leaves, the backdrop and the settings stay.
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string> {"Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
            ChildSetup{.output = logs_ / "xvfb.out", .errors = logs_ / "xvfb.err"});
        if (!server_->Started())
            return;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
                name_ = name;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        server_.reset();
        return;
    }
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
