#include "update/startup/ProcessControl.h"

#include "platform/PathText.h"
#include "platform/Shutdown.h"

#include <cstdio>
#include <cstdlib>

bool SystemProcesses::IsProcessRunning(std::string_view executableName)
{
    return ::IsProcessRunning(executableName);
}

void SystemProcesses::KillProcess(std::string_view executableName)
{
    ::KillProcess(executableName);
}

void SystemProcesses::KillOtherProcesses(std::string_view executableName)
{
    ::KillOtherProcesses(executableName);
}

std::set<std::string> SystemProcesses::RunningProgramNames()
{
    return ::RunningProgramNames();
}

bool SystemProcesses::StartProgram(const std::filesystem::path& program, WindowStyle style)
{
    return ::StartProgram({TextOfPath(program)}, style);
}

void SystemProcesses::RestartSystem()
{
    ExitWindowsMode(2);
}

void SystemProcesses::StopNow(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
