#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

extern char** environ;

namespace {

constexpr int LookInterval = 1;

// The pointers borrow the strings' own buffers, so the vector of texts must stay alive and
// unchanged until the spawn call is over. The closing null is what ends an argv or envp array.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> Environment(const std::vector<std::string>& variables)
{
    std::vector<std::string> dropped = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};
    // The "=" is kept in the prefix so that only the exact name matches: "PATH=/x" drops
    // "PATH=..." but leaves "PATHEXT=..." alone.
    for (const std::string& variable : variables)
        dropped.push_back(variable.substr(0, variable.find('=') + 1));
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text = *entry;
        auto named = [&](const std::string& name) { return text.starts_with(name); };
        if (std::none_of(dropped.begin(), dropped.end(), named))
            environment.emplace_back(text);
    }
    environment.insert(environment.end(), variables.begin(), variables.end());
    return environment;
}

const char* OrDiscarded(const std::filesystem::path& file)
{
    return file.empty() ? "/dev/null" : file.c_str();
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildSetup& setup)
{
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environment = Environment(setup.variables);
    std::vector<char*> argv = Pointers(argumentTexts);
    std::vector<char*> envp = Pointers(environment);

    int pipeEnds[2] = {-1, -1};
    if (setup.outputThroughPipe) {
        // In pipe mode this process writes the file itself, in CopyOutput, so it is opened here
        // and not in the child.
        outputFile_ = open(OrDiscarded(setup.output), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (outputFile_ < 0 || pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        pipe_ = pipeEnds[0];
        // Only the reading end is non-blocking: CopyOutput can then drain it until nothing is
        // left, while the program still writes to an ordinary blocking pipe.
        fcntl(pipe_, F_SETFL, O_NONBLOCK);
    }

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    // The duplicate on descriptor 1 survives the exec; the original pipe ends are close-on-exec
    // and vanish from the program.
    if (setup.outputThroughPipe)
        posix_spawn_file_actions_adddup2(&files, pipeEnds[1], 1);
    else
        posix_spawn_file_actions_addopen(&files, 1, OrDiscarded(setup.output), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, OrDiscarded(setup.errors), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!setup.folder.empty())
        posix_spawn_file_actions_addchdir_np(&files, setup.folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child's own pid, which is why kill(-pid_)
    // elsewhere reaches the program and its helpers.
    posix_spawnattr_setpgroup(&attributes, 0);
    if (argv[0] == nullptr || posix_spawnp(&pid_, argv[0], &files, &attributes, argv.data(), envp.data()) != 0)
        pid_ = 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // While this process held a writing end, reading the pipe would never report its end.
    if (pipeEnds[1] >= 0)
        close(pipeEnds[1]);
}

// The source is left with pid 0 and descriptors -1, so its destructor neither kills the program
// nor closes files now owned here.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), pipe_(std::exchange(other.pipe_, -1)),
      outputFile_(std::exchange(other.outputFile_, -1)), end_(std::move(other.end_))
{
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {pipe_, outputFile_})
        if (fd >= 0)
            close(fd);
}

void ChildProcess::Signal(int signal) const
{
    if (pid_ > 0)
        kill(pid_, signal);
}

// Also true when nothing was started or the end is already known, so repeated calls are harmless
// and end_ keeps its first value.
bool ChildProcess::Reap()
{
    if (pid_ <= 0)
        return true;
    // Looked at without reaping, so that the group is still there to be killed.
    siginfo_t info{};
    // With WNOHANG a program still running gives success and leaves si_pid at the zero set above;
    // that is the only sign telling it from an ended one.
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0)
        return false;
    // Helpers the program left behind in its group go with it.
    kill(-pid_, SIGKILL);
    int status = 0;
    rusage usage{};
    ChildEnd end;
    if (wait4(pid_, &status, 0, &usage) == pid_) {
        if (WIFEXITED(status))
            end.exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            end.signal = WTERMSIG(status);
        end.peakKilobytes = usage.ru_maxrss;
    }
    pid_ = 0;
    end_ = end;
    // What the program wrote just before ending may still sit in the pipe; a wait of 0 takes it
    // without delaying the caller.
    CopyOutput(0);
    return true;
}

void ChildProcess::CopyOutput(int milliseconds)
{
    if (pipe_ < 0)
        return;
    pollfd readable{pipe_, POLLIN, 0};
    if (poll(&readable, 1, milliseconds) <= 0)
        return;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(pipe_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Usually EAGAIN, the pipe being empty but still open, so it is kept for the next call.
        if (got < 0)
            return; // nothing more for now
        // Zero bytes mean that no writer is left. A failed or short write to the file ends the
        // copying in the same way.
        if (got == 0 || write(outputFile_, buffer, static_cast<size_t>(got)) != got) {
            close(pipe_);
            pipe_ = -1;
            return;
        }
    }
}

bool ChildProcess::Running()
{
    return !Reap();
}

// An overrun and a program that never started both give a default ChildEnd, with no exit code and
// signal 0. The limit is tested only after Reap has looked, so a program that has already ended is
// reported properly even with a limit of 0.
ChildEnd ChildProcess::Wait(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!Reap()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
            end_ = ChildEnd{};
            break;
        }
        // Draining while waiting matters: a program that fills the pipe blocks in its write and
        // would never end. Without a pipe, the poll on no descriptors is just a one-millisecond
        // sleep.
        if (pipe_ >= 0)
            CopyOutput(LookInterval);
        else
            poll(nullptr, 0, LookInterval);
    }
    return end_.value_or(ChildEnd{});
}
