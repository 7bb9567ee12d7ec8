/*
 * Watches a folder from a thread of its own and kills the process once, when the file is large
 * enough. Inotify events wake the thread early, and a timeout makes it check the size and stop_
 * regularly.
 */
#include "e2e/KillAtFileSize.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

KillAtFileSize::KillAtFileSize(fs::path folder, std::string name, std::uintmax_t bytes, pid_t process)
    : file_(folder / name), bytes_(bytes), process_(process), watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    inotify_add_watch(watch_, folder.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO);
    thread_ = std::thread([this] { Watch(); });
}

KillAtFileSize::~KillAtFileSize()
{
    // The thread sees stop_ after a poll of at most 20 ms; the descriptor is closed only once
    // nothing reads it.
    stop_ = true;
    thread_.join();
    close(watch_);
}

bool KillAtFileSize::Reached() const
{
    std::error_code error;
    std::uintmax_t size = fs::file_size(file_, error);
    // On an error file_size gives the largest value, which would pass for a size reached.
    return !error && size >= bytes_;
}

void KillAtFileSize::Watch()
{
    alignas(inotify_event) char events[16384];
    const std::string name = file_.filename().string();
    while (!stop_) {
        pollfd ready {watch_, POLLIN, 0};
        poll(&ready, 1, 20);
        // A file that only has to appear may be gone again a moment later: its event is enough.
        bool appeared = false;
        for (ssize_t got; (got = read(watch_, events, sizeof events)) > 0;) {
            for (char* at = events; at < events + got;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                appeared = appeared || (event->len > 0 && name == event->name && (event->mask & (IN_CREATE | IN_MOVED_TO)));
                // Records vary in length: the header is followed by len bytes of padded name.
                at += sizeof(inotify_event) + event->len;
            }
        }
        if ((appeared && bytes_ == 0) || Reached()) {
            kill(process_, SIGKILL);
            fired_ = true;
            return;
        }
    }
}
