#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

// Kills a process (SIGKILL) the moment a file of a folder holds at least the given number of
// bytes (0: the moment it appears), watched from outside through inotify while the object
// lives.
class KillAtFileSize {
public:
    KillAtFileSize(std::filesystem::path folder, std::string name, std::uintmax_t bytes, pid_t process);
    ~KillAtFileSize();
    KillAtFileSize(const KillAtFileSize&) = delete;
    KillAtFileSize& operator=(const KillAtFileSize&) = delete;

    bool Fired() const { return fired_; }

private:
    void Watch();
    bool Reached() const;

    std::filesystem::path file_;
    std::uintmax_t bytes_;
    pid_t process_;
    int watch_ = -1;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> fired_ = false;
    std::thread thread_;
};
