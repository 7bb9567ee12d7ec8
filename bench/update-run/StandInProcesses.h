#pragma once

#include "update/startup/ProcessControl.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// How the run ended: StopNow, caught by the bench.
struct RunEnded {
    int exitCode = 0;
};

// The machine's processes as the updater sees them, none of them ended or started: a kill is
// recorded and pays for the look through the process table the real one makes, without
// ending anything; starts and restarts are recorded; StopNow throws RunEnded.
class StandInProcesses : public ProcessControl {
public:
    bool IsProcessRunning(std::string_view executableName) override { return ::IsProcessRunning(executableName); }
    void KillProcess(std::string_view executableName) override
    {
        killed.emplace_back(executableName);
        ::IsProcessRunning(executableName);
    }
    void KillOtherProcesses(std::string_view executableName) override { KillProcess(executableName); }
    std::set<std::string> RunningProgramNames() override { return ::RunningProgramNames(); }
    bool StartProgram(const std::filesystem::path& program, WindowStyle) override
    {
        started.push_back(program);
        return true;
    }
    void RestartSystem() override { ++restarts; }
    [[noreturn]] void StopNow(int exitCode) override { throw RunEnded{exitCode}; }

    std::vector<std::string> killed;
    std::vector<std::filesystem::path> started;
    int restarts = 0;
};
