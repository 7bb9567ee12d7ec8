#include "WineUpdater.h"

#include <algorithm>
#include <chrono>

namespace {

std::vector<std::string> Command(const std::vector<std::string>& arguments)
{
    // Started as a shortcut starts it, by its Windows path.
    std::vector<std::string> command {WineLoader, "C:\\Ventaro\\update.exe"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::vector<std::string> Environment(const WineTill& till, const std::vector<std::string>& variables)
{
    std::vector<std::string> environment = till.Variables();
    environment.insert(environment.end(), variables.begin(), variables.end());
    return environment;
}

std::string Joined(const std::vector<std::string>& keys)
{
    std::string joined;
    for (const std::string& key : keys)
        joined += (joined.empty() ? "" : " ") + key;
    return joined;
}

} // namespace

WineUpdater::WineUpdater(const WineTill& till, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& variables)
    : DrivenUpdater(Command(arguments),
                    ChildSetup {.output = till.Marks("update.out"),
                                .errors = till.Marks("update.err"),
                                .folder = till.Program(),
                                .variables = Environment(till, variables)},
                    till.Program()),
      till_(till)
{
}

CapturedRun WineUpdater::WhileRunning(const std::string& step, int seconds, const std::vector<std::string>& arguments)
{
    constexpr int Slice = 3;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - std::chrono::steady_clock::now()).count();
        CapturedRun run = till_.Drive(step, static_cast<int>(std::clamp<long>(left, 0, Slice)), arguments);
        if (run.exitCode == 0 || left <= 0 || !Running())
            return run;
    }
}

bool WineUpdater::Answer(const std::string& title, const std::vector<std::string>& keys, int seconds)
{
    return WhileRunning("answer", seconds, {title, Joined(keys)}).exitCode == 0;
}

bool WineUpdater::Window(const std::string& title, int seconds)
{
    return WhileRunning("wait", seconds, {title}).exitCode == 0;
}

bool WineUpdater::Type(const std::string& title, const std::string& text, int seconds)
{
    return WhileRunning("type", seconds, {title, text}).exitCode == 0;
}

bool WineUpdater::Gone(const std::string& title, int seconds)
{
    return till_.Drive("gone", seconds, {title}).exitCode == 0;
}

std::string WineUpdater::Texts(const std::string& title, int seconds)
{
    return WhileRunning("texts", seconds, {title}).output;
}
