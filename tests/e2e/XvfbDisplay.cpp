#include "e2e/XvfbDisplay.h"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

fs::path LockOf(int number)
{
    return "/tmp/.X" + std::to_string(number) + "-lock";
}

fs::path SocketOf(int number)
{
    return "/tmp/.X11-unix/X" + std::to_string(number);
}

// A display is in use while the server named in its lock runs; a server that was killed
// leaves its lock and socket behind, which a new one may take over.
bool DisplayInUse(int number)
{
    std::ifstream lock(LockOf(number));
    long pid = 0;
    if (!(lock >> pid))
        return false;
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace

XvfbDisplay::XvfbDisplay()
{
    for (int number = 60; number < 100; ++number) {
        if (DisplayInUse(number))
            continue;
        std::error_code ignored;
        fs::remove(LockOf(number), ignored);
        fs::remove(SocketOf(number), ignored);
        std::string name = ":" + std::to_string(number);
        // Without a reset when the last client leaves, the backdrop and the settings stay.
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string> {"Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
            ChildSetup{.output = logs_ / "xvfb.out", .errors = logs_ / "xvfb.err"});
        if (!server_->Started())
            return;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (fs::exists(SocketOf(number))) {
                name_ = name;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        server_.reset();
        return;
    }
}

XvfbDisplay::~XvfbDisplay()
{
    // Asked to end, the server takes its lock and socket away; killed, it would not.
    if (server_) {
        server_->Signal(SIGTERM);
        server_->Wait(std::chrono::seconds(5));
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
