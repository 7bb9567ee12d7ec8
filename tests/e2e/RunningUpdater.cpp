#include "e2e/RunningUpdater.h"

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Command(const Till& till, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command {(till.Program() / "update.exe").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::vector<std::string> Environment(const Till& till, const XvfbDisplay& display,
                                     const std::vector<std::string>& variables)
{
    std::vector<std::string> environment = till.Variables();
    environment.push_back(display.Variable());
    // The see-through mask of the window needs X11 itself.
    environment.push_back("QT_QPA_PLATFORM=xcb");
    environment.insert(environment.end(), variables.begin(), variables.end());
    return environment;
}

} // namespace

RunningUpdater::RunningUpdater(const Till& till, const XvfbDisplay& display, const std::vector<std::string>& arguments,
                               const std::vector<std::string>& variables)
    : DrivenUpdater(Command(till, arguments),
                    ChildSetup {.output = till.Marks("update.out"),
                                .errors = till.Marks("update.err"),
                                .folder = till.Program(),
                                .variables = Environment(till, display, variables)},
                    till.Program()),
      display_(display)
{
}

std::optional<std::string> RunningUpdater::Window(const std::string& title, int seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        std::optional<std::string> found = display_.Client(
            {"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(Pid()), "--name", "^" + title + "$"});
        if (found && !found->empty())
            return found->substr(0, found->find('\n'));
        if (std::chrono::steady_clock::now() >= deadline || !Running())
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool RunningUpdater::Answer(const std::string& title, const std::vector<std::string>& keys, int seconds)
{
    std::vector<std::string> pressing = {"xdotool", "key", "--delay", "40"};
    pressing.insert(pressing.end(), keys.begin(), keys.end());
    return OnWindow(title, pressing, seconds);
}

bool RunningUpdater::Type(const std::string& title, const std::string& text, int seconds)
{
    return OnWindow(title, {"xdotool", "type", "--delay", "10", text}, seconds);
}

bool RunningUpdater::OnWindow(const std::string& title, const std::vector<std::string>& typing, int seconds)
{
    std::optional<std::string> window = Window(title, seconds);
    return window && display_.Client({"xdotool", "windowfocus", "--sync", *window}) && display_.Client(typing);
}

bool RunningUpdater::Gone(const std::string& title, int seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (Window(title, 0)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::vector<pid_t> ProcessesRunningFrom(const fs::path& folder)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        fs::path program = fs::read_symlink(entry.path() / "exe", error);
        if (!error && program.parent_path() == folder)
            found.push_back(std::stoi(name));
    }
    return found;
}
