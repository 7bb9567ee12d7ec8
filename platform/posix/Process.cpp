#include "platform/Process.h"

#include "platform/EventPump.h"
#include "platform/SpecialFolder.h"
#include "platform/TextLines.h"
#include "platform/Wait.h"
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

extern char** environ;

namespace {

constexpr std::uint64_t ChildPollInterval = 50;

std::string_view LastPathElement(std::string_view path)
{
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The paths a process goes by: its executable's and the one it was started by.
std::vector<std::string> PathsOf(pid_t pid)
{
    std::vector<std::string> paths;
    std::string folder = "/proc/" + std::to_string(pid);
    std::error_code error;
    std::string executable = std::filesystem::read_symlink(folder + "/exe", error).string();
    if (!error) {
        // An executable deleted while it runs is still the program it was started as.
        constexpr std::string_view Deleted = " (deleted)";
        if (executable.ends_with(Deleted))
            executable.resize(executable.size() - Deleted.size());
        paths.push_back(std::move(executable));
    }
    std::optional<std::string> commandLine = ReadWholeFile(folder + "/cmdline");
    if (!commandLine || commandLine->empty())
        return paths;
    std::string_view firstArgument = commandLine->c_str();
    paths.emplace_back(firstArgument);
    // A script started through its "#!" line runs as its interpreter with the script as the
    // next argument; the system then names the process (cut to 15 characters) after the script.
    const char* secondArgument = commandLine->c_str() + std::min(firstArgument.size() + 1, commandLine->size());
    std::string_view script = LastPathElement(secondArgument);
    std::optional<std::string> processName = ReadWholeFile(folder + "/comm");
    if (!script.empty() && processName && *processName == std::string(script.substr(0, 15)) + "\n")
        paths.emplace_back(secondArgument);
    return paths;
}

std::vector<pid_t> ProcessIds()
{
    std::vector<pid_t> ids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
            ids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return ids;
}

// The last element of a path (trimmed first when asked) is the name compared.
bool GoesBy(pid_t pid, std::string_view wanted, bool trimmed)
{
    for (const std::string& path : PathsOf(pid))
        if (EqualsIgnoringCase(LastPathElement(trimmed ? TrimBlanks(path) : std::string_view(path)), wanted))
            return true;
    return false;
}

// A null-terminated vector of pointers into the arguments, as exec wants it.
std::vector<char*> ArgumentPointers(const std::vector<std::string>& arguments)
{
    std::vector<char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

int GetPlatformId()
{
    return 2;
}

bool IsProcessRunning(std::string_view executableName)
{
    std::string_view wanted = TrimBlanks(executableName);
    for (pid_t pid : ProcessIds()) {
        bool found = GoesBy(pid, wanted, true);
        PumpEvents();
        if (found)
            return true;
    }
    return false;
}

void KillProcess(std::string_view executableName)
{
    if (KillOtherProcesses(executableName))
        kill(getpid(), SIGKILL);
}

bool KillOtherProcesses(std::string_view executableName)
{
    // Only the last element of a path is compared, so no process goes by a name with folders.
    if (executableName.find('/') != std::string_view::npos)
        return false;
    const pid_t self = getpid();
    bool selfGoesBy = false;
    for (pid_t pid : ProcessIds()) {
        if (!GoesBy(pid, executableName, false))
            continue;
        if (pid == self)
            selfGoesBy = true;
        else
            kill(pid, SIGKILL);
    }
    return selfGoesBy;
}

std::set<std::string> RunningProgramNames()
{
    std::set<std::string> names;
    for (pid_t pid : ProcessIds())
        for (const std::string& path : PathsOf(pid))
            names.insert(ToLowerAscii(LastPathElement(path)));
    return names;
}

bool StartProgram(const std::vector<std::string>& arguments, WindowStyle style)
{
    if (arguments.empty())
        return false;
    // Everything the children need is made before fork: after it, only calls that are safe
    // in a forked copy of a threaded program are made.
    const std::string folder = ProgramFolder().string();
    std::vector<char*> argv = ArgumentPointers(arguments);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;

    // The intermediate child starts a new session, forks the program and ends at once, so
    // the program belongs to no one here and leaves no zombie behind.
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        pid_t program = fork();
        if (program == 0) {
            int failure = 0;
            if (chdir(folder.c_str()) != 0)
                failure = errno;
            if (!failure && style == WindowStyle::Hidden) {
                int null = open("/dev/null", O_RDWR);
                if (null >= 0) {
                    dup2(null, STDIN_FILENO);
                    dup2(null, STDOUT_FILENO);
                    dup2(null, STDERR_FILENO);
                    if (null > STDERR_FILENO)
                        close(null);
                }
            }
            if (!failure) {
                execve(argv[0], argv.data(), environ);
                failure = errno;
            }
            ssize_t ignored = write(report[1], &failure, sizeof failure);
            (void)ignored;
            _exit(127);
        }
        if (program < 0) {
            int failure = errno;
            ssize_t ignored = write(report[1], &failure, sizeof failure);
            (void)ignored;
        }
        _exit(0);
    }

    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe reaches its end without a word once the program has been executed.
    int failure = 0;
    ssize_t got;
    while ((got = read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return got == 0;
}

bool ShellAndWait(const std::vector<std::string>& arguments, WindowStyle style)
{
    if (arguments.empty())
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (style == WindowStyle::Hidden) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> argv = ArgumentPointers(arguments);
    pid_t child = 0;
    int failure = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        return false;

    int status = 0;
    for (;;) {
        pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR))
            return true;
        WaitMilliseconds(ChildPollInterval);
    }
}

std::optional<int> RunToEnd(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return std::nullopt;
    std::vector<char*> argv = ArgumentPointers(arguments);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}
