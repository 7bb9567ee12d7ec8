#include "platform/Components.h"

#include "platform/WriteAll.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

using Outcome = ComponentRegistration::Outcome;

enum class Wait { Answered, Ended, TimedOut };

// Reads the answer of the registering process until it has come whole, the pipe ends or the
// limit is reached.
Wait AwaitAnswer(int pipe, ComponentRegistration& answer, std::chrono::milliseconds limit)
{
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    char* into = reinterpret_cast<char*>(&answer);
    size_t got = 0;
    while (got < sizeof answer) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
        pollfd readable{pipe, POLLIN, 0};
        int ready = poll(&readable, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return Wait::TimedOut;
        ssize_t read = ready < 0 ? -1 : ::read(pipe, into + got, sizeof answer - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return Wait::Ended;
        got += static_cast<size_t>(read);
    }
    return Wait::Answered;
}

} // namespace

ComponentRegistration RegisterComponent(const std::filesystem::path& file)
{
    // Made absolute, so that a bare file name is never looked for in the library paths.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error)
        return {};
    void* library = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {};
    using EntryPoint = std::int32_t (*)();
    auto registerServer = reinterpret_cast<EntryPoint>(dlsym(library, "DllRegisterServer"));
    ComponentRegistration registration;
    if (registerServer) {
        registration.status = registerServer();
        registration.outcome = registration.status < 0 ? Outcome::Failed : Outcome::Registered;
    }
    dlclose(library);
    return registration;
}

ComponentRegistration RegisterComponentApart(const std::filesystem::path& file, std::chrono::milliseconds limit)
{
    int answer[2];
    if (pipe2(answer, O_CLOEXEC) != 0)
        return {Outcome::NotStarted};
    // What this process has buffered is written once, not again by the copy.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        setpgid(0, 0);
        ComponentRegistration registration = RegisterComponent(file);
        // After the answer nothing is left to do but end, so the answer can be waited on.
        std::fflush(nullptr);
        WriteAll(answer[1], &registration, sizeof registration);
        _exit(0);
    }
    close(answer[1]);
    if (child < 0) {
        close(answer[0]);
        return {Outcome::NotStarted};
    }
    // Its own process group, so that what the component started can be ended with it.
    setpgid(child, child);
    ComponentRegistration registration;
    Wait waited = AwaitAnswer(answer[0], registration, limit);
    close(answer[0]);
    if (waited != Wait::Answered) {
        kill(-child, SIGKILL);
        kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    switch (waited) {
    case Wait::Answered:
        return registration;
    case Wait::Ended:
        return {Outcome::Ended};
    case Wait::TimedOut:
        break;
    }
    return {Outcome::TimedOut};
}
