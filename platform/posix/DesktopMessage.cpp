#include "platform/DesktopMessage.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

bool DesktopPresent()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

namespace {

bool RunDialogTool(MessageIcon icon, std::string_view caption, std::string_view text)
{
    std::vector<std::string> arguments = {"zenity", icon == MessageIcon::Error ? "--error" : "--warning",
        "--modal", "--no-markup", "--title=" + std::string(caption), "--text=" + std::string(text)};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return true; // reaped elsewhere (SIGCHLD ignored by the host program)
    }
    // The tool's exit code says only which button closed it; 127 means it did not start.
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

} // namespace

DesktopMessageShown ShowDesktopMessage(MessageIcon icon, std::string_view caption, std::string_view text)
{
    std::string line = std::string(caption) + ": " + std::string(text) + "\n";
    std::fputs(line.c_str(), stderr);
    if (!DesktopPresent())
        return DesktopMessageShown::ErrorStreamOnly;
    return RunDialogTool(icon, caption, text) ? DesktopMessageShown::Dialog : DesktopMessageShown::DialogFailed;
}
