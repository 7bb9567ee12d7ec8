#include "support/ChildProcess.h"

#include "platform/win32/CommandLine.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <utility>

namespace {

// A handle the program inherits as one of its standard streams; the null device when no
// file is named.
HANDLE Inherited(const std::filesystem::path& file, bool writing)
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    return CreateFileW(file.empty() ? L"NUL" : file.c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                       writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::vector<std::wstring> Wide(const std::vector<std::string>& arguments)
{
    std::vector<std::wstring> wide;
    for (const std::string& argument : arguments)
        wide.push_back(WideOfText(argument));
    return wide;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildSetup& setup)
{
    std::optional<std::wstring> commandLine = CommandLineOf(Wide(arguments));
    if (!commandLine)
        return;
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inherited({}, false);
    startup.hStdOutput = Inherited(setup.output, true);
    startup.hStdError = Inherited(setup.errors, true);
    PROCESS_INFORMATION started{};
    // Suspended until it is in the job, so that nothing it starts escapes the job.
    bool ok = CreateProcessW(nullptr, commandLine->data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                             setup.folder.empty() ? nullptr : setup.folder.c_str(), &startup, &started);
    for (HANDLE stream : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        CloseHandle(stream);
    if (!ok) {
        CloseHandle(job);
        return;
    }
    AssignProcessToJobObject(job, started.hProcess);
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    job_ = job;
    pid_ = static_cast<pid_t>(started.dwProcessId);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), process_(std::exchange(other.process_, nullptr)),
      job_(std::exchange(other.job_, nullptr)), end_(std::move(other.end_))
{
}

ChildProcess::~ChildProcess()
{
    for (void* handle : {process_, job_})
        if (handle)
            CloseHandle(handle);
}

bool ChildProcess::Reap()
{
    if (!process_ || WaitForSingleObject(process_, 0) != WAIT_OBJECT_0)
        return end_.has_value();
    DWORD exitCode = 0;
    GetExitCodeProcess(process_, &exitCode);
    end_ = ChildEnd{static_cast<int>(exitCode)};
    // What it started and left behind goes with it.
    TerminateJobObject(job_, 1);
    CloseHandle(process_);
    process_ = nullptr;
    pid_ = 0;
    return true;
}

bool ChildProcess::Running()
{
    return process_ && !Reap();
}

ChildEnd ChildProcess::Wait(std::chrono::milliseconds limit)
{
    if (process_ && WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
        TerminateJobObject(job_, 1);
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
        process_ = nullptr;
        pid_ = 0;
        end_ = ChildEnd{};
    }
    Reap();
    return end_.value_or(ChildEnd{});
}
