#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started from an argument vector (looked up in PATH when it names no folder),
// reading nothing, its standard output and error going to files, in a process group of its
// own. Its environment is the test's without a desktop or a chosen window system, plus the
// given variables ("NAME=value", replacing the test's). Whatever is left of its group is
// killed when it ends or when this is destroyed.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                 const std::filesystem::path& errors, const std::vector<std::string>& variables = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const;

    // The exit code, or nothing when the program did not end by itself within the limit (it
    // is then killed) or was ended by a signal.
    std::optional<int> Wait(std::chrono::milliseconds limit);

private:
    pid_t pid_ = 0;
};

// Runs a program to its end as above: its exit code, or nothing when it could not be
// started, was killed, or overran the time.
std::optional<int> RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                              const std::filesystem::path& errors,
                              std::chrono::seconds timeout = std::chrono::seconds(120));
