#pragma once

#include "platform/Process.h"

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The processes the updater finds, ends and starts, and how it ends itself. Every end of the
// updater is either StopNow or KillProcess("update.exe"), which ends every updater, this one
// included unless it runs under another name (as "Update_New.exe" does while it takes over).
// Tests put a recording stand-in here, since those names are shared by the whole machine.

// The exit code of an updater that did not do all it was asked (a run whose recording could
// not be written, a rollback that did not put every file back); 0 otherwise.
constexpr int FailedExitCode = 1;
class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    virtual bool IsProcessRunning(std::string_view executableName) = 0;
    // Returns only when this process was not one of those ended.
    virtual void KillProcess(std::string_view executableName) = 0;
    // Every process of that name but this one: how an end that tells a failure by its exit
    // code (StopNow) still ends the other updaters.
    virtual void KillOtherProcesses(std::string_view executableName) = 0;
    // The executable names of the processes running now, in lower case.
    virtual std::set<std::string> RunningProgramNames() = 0;
    // Starts the program with no arguments, detached, in the program folder.
    virtual bool StartProgram(const std::filesystem::path& program, WindowStyle style) = 0;
    // Asks the system for a forced restart.
    virtual void RestartSystem() = 0;
    // Ends this process at once, without any closing event of the windows. Never returns.
    [[noreturn]] virtual void StopNow(int exitCode = 0) = 0;
};

// The processes of this machine.
class SystemProcesses : public ProcessControl {
public:
    bool IsProcessRunning(std::string_view executableName) override;
    void KillProcess(std::string_view executableName) override;
    void KillOtherProcesses(std::string_view executableName) override;
    std::set<std::string> RunningProgramNames() override;
    bool StartProgram(const std::filesystem::path& program, WindowStyle style) override;
    void RestartSystem() override;
    [[noreturn]] void StopNow(int exitCode) override;
};
