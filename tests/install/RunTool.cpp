/*
 * Runs a tool with its standard output on a pipe, drains the pipe until it ends or stays quiet for
 * 30 seconds, then polls for up to about 30 more for the exit status and peak memory. The parent
 * closes its own write end right after the spawn, since otherwise reading would not see the end of
 * the output.
 */
#include "RunTool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

extern char** environ;

ToolRun RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                const std::optional<std::filesystem::path>& output)
{
    ToolRun run;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy made on descriptor 1 survives the exec, while both original pipe ends are closed by
    // O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);

    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return run;
    }

    std::ofstream copy;
    if (output)
        copy.open(*output, std::ios::binary | std::ios::trunc);
    char buffer[65536];
    pollfd readable{pipeEnds[0], POLLIN, 0};
    while (poll(&readable, 1, 30000) > 0) {
        ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        // Without an output path the stream is not open and this write just fails; the pipe is
        // still drained.
        copy.write(buffer, got);
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    for (int wait = 0; wait < 30000; ++wait) {
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.peakKilobytes = usage.ru_maxrss;
            return run;
        }
        usleep(1000);
    }
    // The wait after the kill reaps the child, and exitStatus keeps its -1.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return run;
}
