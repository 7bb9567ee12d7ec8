#include "platform/Process.h"

#include "platform/EventPump.h"
#include "platform/SpecialFolder.h"
#include "platform/TextLines.h"
#include "platform/Wait.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cstdint>
#include <filesystem>
#include <functional>

namespace {

constexpr std::uint64_t ChildPollInterval = 50;

std::wstring_view LastPathElement(std::wstring_view path)
{
    size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring_view::npos ? path : path.substr(separator + 1);
}

// The executable name of a snapshot's process.
std::wstring_view ExecutableName(const PROCESSENTRY32W& process)
{
    return LastPathElement(process.szExeFile);
}

bool SameName(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE)
        == CSTR_EQUAL;
}

// Shows each process of a snapshot taken now to the look, until it returns false.
void LookAtProcesses(const std::function<bool(const PROCESSENTRY32W&)>& look)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W process{};
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(snapshot, &process); more && look(process);
         more = Process32NextW(snapshot, &process)) {
    }
    CloseHandle(snapshot);
}

STARTUPINFOW ShowingAs(WindowStyle style)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = style == WindowStyle::Normal ? SW_SHOWNORMAL : SW_HIDE;
    return startup;
}

// A hidden console program gets a console of its own that no one sees; a normal one shares
// the caller's, or gets a window of its own when the caller has none.
DWORD ConsoleFlags(WindowStyle style)
{
    return style == WindowStyle::Hidden ? CREATE_NO_WINDOW : 0;
}

std::vector<std::wstring> WideArguments(const std::vector<std::string>& arguments)
{
    std::vector<std::wstring> wide;
    for (const std::string& argument : arguments)
        wide.push_back(WideOfText(argument));
    return wide;
}

// Starts the program; without a program path the system looks for the first argument as it
// does for a command (the program's folder, the current one, the system folders, PATH).
std::optional<PROCESS_INFORMATION> Start(const std::filesystem::path* program,
                                         const std::vector<std::string>& arguments, STARTUPINFOW startup,
                                         DWORD flags, bool inheritHandles, const wchar_t* folder)
{
    if (arguments.empty())
        return std::nullopt;
    std::optional<std::wstring> commandLine = CommandLineOf(WideArguments(arguments));
    if (!commandLine)
        return std::nullopt;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program ? program->c_str() : nullptr, commandLine->data(), nullptr, nullptr,
                        inheritHandles, flags, nullptr, folder, &startup, &started))
        return std::nullopt;
    CloseHandle(started.hThread);
    return started;
}

// Hands this thread's pending window messages to their windows, so that the windows stay
// alive and the programs that send to them are not held up. A request to quit is left for
// the program's own message loop.
void DispatchWindowMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int GetPlatformId()
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExW(&version) ? static_cast<int>(version.dwPlatformId) : 0;
}

bool IsProcessRunning(std::string_view executableName)
{
    const std::wstring wanted = WideOfText(TrimBlanks(executableName));
    bool found = false;
    LookAtProcesses([&](const PROCESSENTRY32W& process) {
        // The blanks go from the end of the whole path, which is the end of its name.
        std::wstring_view name = ExecutableName(process);
        name.remove_suffix(name.size() - (name.find_last_not_of(L' ') + 1));
        found = SameName(name, wanted);
        PumpEvents();
        return !found;
    });
    return found;
}

void KillProcess(std::string_view executableName)
{
    if (KillOtherProcesses(executableName))
        TerminateProcess(GetCurrentProcess(), 0);
}

bool KillOtherProcesses(std::string_view executableName)
{
    const std::wstring wanted = WideOfText(executableName);
    const DWORD self = GetCurrentProcessId();
    bool selfGoesBy = false;
    LookAtProcesses([&](const PROCESSENTRY32W& process) {
        if (!SameName(ExecutableName(process), wanted))
            return true;
        if (process.th32ProcessID == self) {
            selfGoesBy = true;
        } else if (HANDLE other = OpenProcess(PROCESS_TERMINATE, FALSE, process.th32ProcessID)) {
            TerminateProcess(other, 0);
            CloseHandle(other);
        }
        return true;
    });
    return selfGoesBy;
}

std::set<std::string> RunningProgramNames()
{
    std::set<std::string> names;
    LookAtProcesses([&](const PROCESSENTRY32W& process) {
        names.insert(ToLowerAscii(TextOfWide(ExecutableName(process))));
        return true;
    });
    return names;
}

bool StartProgram(const std::vector<std::string>& arguments, WindowStyle style)
{
    if (arguments.empty())
        return false;
    const std::filesystem::path folder = ProgramFolder();
    std::filesystem::path program(WideOfText(arguments[0]));
    if (program.is_relative())
        program = folder / program;
    // Started without the caller's handles and in a group of its own, it outlives the caller.
    std::optional<PROCESS_INFORMATION> started = Start(&program, arguments, ShowingAs(style),
                                                       ConsoleFlags(style) | CREATE_NEW_PROCESS_GROUP, false,
                                                       folder.c_str());
    if (!started)
        return false;
    CloseHandle(started->hProcess);
    return true;
}

bool ShellAndWait(const std::vector<std::string>& arguments, WindowStyle style)
{
    std::optional<PROCESS_INFORMATION> started =
        Start(nullptr, arguments, ShowingAs(style), ConsoleFlags(style), false, nullptr);
    if (!started)
        return false;
    // One look tells whether the program has ended or window messages wait.
    for (;;) {
        DWORD seen = MsgWaitForMultipleObjects(1, &started->hProcess, FALSE, 0, QS_ALLINPUT);
        if (seen != WAIT_TIMEOUT && seen != WAIT_OBJECT_0 + 1)
            break;
        DispatchWindowMessages();
        WaitMilliseconds(ChildPollInterval);
    }
    CloseHandle(started->hProcess);
    return true;
}

std::optional<int> RunToEnd(const std::vector<std::string>& arguments)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::optional<PROCESS_INFORMATION> started = Start(nullptr, arguments, startup, 0, true, nullptr);
    if (!started)
        return std::nullopt;
    DWORD exitCode = 0;
    bool ended = WaitForSingleObject(started->hProcess, INFINITE) == WAIT_OBJECT_0
        && GetExitCodeProcess(started->hProcess, &exitCode);
    CloseHandle(started->hProcess);
    if (!ended)
        return std::nullopt;
    return static_cast<int>(exitCode);
}
