#pragma once

#include "update/startup/ProcessControl.h"

#include "platform/TextLines.h"

#include <set>
#include <string>
#include <vector>

// How the updater ended in a test: at once, or among the processes it killed by its own name.
struct ProcessStopped {
    bool killedByName = false;
    int exitCode = 0;
};

// Processes as the updater sees them, none of them real: which names run, and what was killed
// and started. This process goes by the name of its own file, so killing that name ends it.
class FakeProcesses : public ProcessControl {
public:
    bool IsProcessRunning(std::string_view name) override
    {
        for (const std::string& running : runningNames)
            if (EqualsIgnoringCase(running, TrimBlanks(name)))
                return true;
        return false;
    }
    void KillProcess(std::string_view name) override
    {
        KillOtherProcesses(name);
        if (ownPath && EqualsIgnoringCase(name, ownPath->filename().string()))
            throw ProcessStopped{true, 0};
    }
    void KillOtherProcesses(std::string_view name) override
    {
        killed.emplace_back(name);
        std::erase_if(runningNames, [name](const std::string& running) { return EqualsIgnoringCase(running, name); });
    }
    std::set<std::string> RunningProgramNames() override
    {
        std::set<std::string> names;
        for (const std::string& running : runningNames)
            names.insert(ToLowerAscii(running));
        if (ownPath)
            names.insert(ToLowerAscii(ownPath->filename().string()));
        return names;
    }
    bool StartProgram(const std::filesystem::path& program, WindowStyle) override
    {
        started.push_back(program);
        return startSucceeds;
    }
    void RestartSystem() override { restarts += 1; }
    [[noreturn]] void StopNow(int exitCode) override { throw ProcessStopped{false, exitCode}; }

    const std::filesystem::path* ownPath = nullptr;
    std::vector<std::string> runningNames;
    std::vector<std::string> killed;
    std::vector<std::filesystem::path> started;
    bool startSucceeds = true;
    int restarts = 0;
};
