#include "platform/Components.h"

#include "platform/TextLines.h"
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
#include <iomanip>
#include <sstream>
#include <string>

namespace {

using Outcome = ComponentRegistration::Outcome;

// In one pass from left to right: what the removal joins together stays.
void RemoveEvery(std::string& text, std::string_view part)
{
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos;)
        text.erase(at, part.size());
}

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

std::string RegistrationFailure(const ComponentRegistration& registration)
{
    switch (registration.outcome) {
    case Outcome::Registered:
        return "";
    case Outcome::NotAComponent:
        return "no loadable library with DllRegisterServer";
    case Outcome::Failed: {
        std::ostringstream text;
        text << "DllRegisterServer returned 0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
             << static_cast<std::uint32_t>(registration.status);
        return text.str();
    }
    case Outcome::NotStarted:
        return "no process could be made to register it";
    case Outcome::Ended:
        return "the process registering it ended without an answer";
    case Outcome::TimedOut:
        break;
    }
    return "DllRegisterServer did not return in time and was ended";
}

bool IsSystemComponent(const std::filesystem::path& file)
{
    std::string path = ToLowerAscii(file.string());
    for (std::string_view runtime : {"msvcr80.dll", "msvcp80.dll", "msvcm80.dll"})
        RemoveEvery(path, runtime);
    if (path.find(".dll") != std::string::npos)
        return RegisterComponent(file).EntryPointCalled();
    return path.find(".ocx") != std::string::npos;
}
