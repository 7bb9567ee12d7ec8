#include "e2e/RunningUpdater.h"

#include "support/Eventually.h"

#include <chrono>
#include <fstream>
#include <sstream>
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
    : display_(display), journal_(till.Program() / "updaterun.journal"), errors_(till.Root() / "marks" / "update.err"),
      process_(Command(till, arguments), ChildSetup {.output = till.Root() / "marks" / "update.out",
                                                     .errors = errors_,
                                                     .folder = till.Program(),
                                                     .variables = Environment(till, display, variables)}),
      pid_(process_.Pid())
{
}

std::optional<std::string> RunningUpdater::Window(const std::string& title, int seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        std::optional<std::string> found = display_.Client(
            {"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid_), "--name", "^" + title + "$"});
        if (found && !found->empty())
            return found->substr(0, found->find('\n'));
        if (std::chrono::steady_clock::now() >= deadline || !process_.Running())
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

RunningUpdater::Ending RunningUpdater::RunToTheEnd(int seconds)
{
    Ending ending;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (process_.Running() && std::chrono::steady_clock::now() < deadline) {
        for (const auto& [title, key] : {std::pair {"Ventaro Update", "Escape"}, std::pair {"Eroare", "Return"}}) {
            if (Answer(title, {key}, 0))
                ending.boxes.push_back(title);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ending.end = End(1);
    return ending;
}

bool RunningUpdater::StartRun(const std::vector<std::string>& keys)
{
    auto begun = [this] { return fs::exists(journal_) || !process_.Running(); };
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!Answer("Update ORVEX", keys, 60))
            return begun();
        if (Eventually(begun, std::chrono::seconds(3)))
            return true;
    }
    return false;
}

RunningUpdater::Ending RunningUpdater::InstallOffered(int seconds)
{
    if (!StartRun())
        return {End(1), {}};
    return RunToTheEnd(seconds);
}

std::string RunningUpdater::Errors() const
{
    std::ifstream in(errors_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
