#pragma once

#include "support/TempFolder.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

// Copies of the test program (TEST_PROGRAM) under chosen names, started and, at the end, ended and reaped.
class RunningCopies {
public:
    ~RunningCopies()
    {
        for (pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t Start(const std::string& name)
    {
        std::filesystem::path copy = folder_ / name;
        std::filesystem::copy_file(TEST_PROGRAM, copy, std::filesystem::copy_options::overwrite_existing);
        return Spawn({copy.string(), "sleep", "30000"});
    }

    pid_t Spawn(std::vector<std::string> arguments)
    {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        pids_.push_back(pid);
        return pid;
    }

    // True once the process has ended, within a few seconds.
    bool Ended(pid_t pid)
    {
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                std::erase(pids_, pid);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    bool StillRunning(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

    // The status the process ended with, waiting as long as it takes.
    int StatusAtEnd(pid_t pid)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        std::erase(pids_, pid);
        return status;
    }

    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    TempFolder folder_;
    std::vector<pid_t> pids_;
};
