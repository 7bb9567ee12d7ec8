#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Programs the tests start and wait for. A program is started from an argument vector
// (looked up in PATH when its name holds no "/"), reading nothing, in a process group of
// its own, with the test's environment less the desktop and any window system chosen for
// the toolkit. Whatever is left of its group is killed once it has ended, when it overruns
// its wait, and when its ChildProcess is destroyed. On Windows the group is a job object,
// the environment the test's own, and the output goes to files only (no signals, no pipe,
// no memory figure).

// Where a program's output goes and where it runs.
struct ChildSetup {
    std::filesystem::path output{}; // its standard output, replacing the file; empty: discarded
    std::filesystem::path errors{}; // its standard error, likewise
    // The output is a pipe, as when a program writes to another one; what comes through
    // it is copied to the output file while the program is waited for.
    bool outputThroughPipe = false;
    std::filesystem::path folder{};       // its working folder; empty: the test's
    std::vector<std::string> variables{}; // "NAME=value", replacing the test's
};

// How a program ended.
struct ChildEnd {
    std::optional<int> exitCode; // when it exited by itself
    int signal = 0;              // the signal that ended it otherwise; 0 when it never started or overran
    long peakKilobytes = 0;      // the most memory it held
};

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments, const ChildSetup& setup = {});
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0 || end_.has_value(); }
    // Its process id while it runs; 0 once it was waited for.
    pid_t Pid() const { return pid_; }
    void Signal(int signal) const;

    // True while the program runs; looks without waiting.
    bool Running();

    // How the program ended, waiting for it at most the limit; one that runs on is killed.
    ChildEnd Wait(std::chrono::milliseconds limit);

private:
    // Reaps the program once it has ended; true then.
    bool Reap();
    // Copies what is waiting in the output pipe to the output file, looking for up to the
    // given time; closes the pipe at its end.
    void CopyOutput(int milliseconds);

    pid_t pid_ = 0;
#ifdef _WIN32
    void* process_ = nullptr;
    void* job_ = nullptr;
#else
    int pipe_ = -1;
    int outputFile_ = -1;
#endif
    std::optional<ChildEnd> end_;
};

// Starts a program and waits for its end, at most the limit (then it is killed).
ChildEnd RunProgram(const std::vector<std::string>& arguments, const ChildSetup& setup = {},
                    std::chrono::milliseconds limit = std::chrono::seconds(120));

// How a program ended and what it wrote.
struct CapturedRun {
    std::optional<int> exitCode; // when it exited by itself
    std::string output;
    std::string errors;
};

// Runs the program as RunProgram does, with its output and errors caught in "run.out" and
// "run.err" of the folder (replacing those of the setup), and reads them back.
CapturedRun RunCaptured(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                        ChildSetup setup = {}, std::chrono::milliseconds limit = std::chrono::seconds(120));
