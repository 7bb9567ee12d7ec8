#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Processes found by executable name, and programs started from an argument vector (never
// through a shell). An executable name is the last element of the program's path, compared
// without regard to case. On POSIX the name a process was started by (argv[0]) counts as
// well, and for a script started through its "#!" line the script's name. On Windows the
// arguments reach the program quoted so that it reads back exactly those (CommandLineOf).

// How a started program shows itself: a hidden one has no window and no standard streams
// (POSIX: /dev/null; Windows: a console no one sees); a normal one shows its window with
// the focus and shares the caller's standard streams or console.
enum class WindowStyle { Hidden = 0, Normal = 1 };

// 2, the system's family (Windows NT; POSIX stands in for it).
int GetPlatformId();

// True when a process with that executable name runs. Blanks around the name, and around a
// process's path before its last element is taken, are ignored.
bool IsProcessRunning(std::string_view executableName);

// Terminates every process with that executable name that may be terminated (POSIX:
// SIGKILL; Windows: TerminateProcess with exit code 0), the calling process included, which
// goes last.
void KillProcess(std::string_view executableName);

// The same for every process but the calling one; true when the calling one goes by that
// name too.
bool KillOtherProcesses(std::string_view executableName);

// The executable names of the processes running now, in lower case: a look at them once
// tells which of many names would find a process.
std::set<std::string> RunningProgramNames();

// Starts arguments[0] with the rest as its arguments, in the program folder, with this
// process's environment, detached so that it outlives the caller (POSIX: in a session of
// its own; Windows: in a process group of its own, without the caller's handles). A
// relative program path is taken from the program folder. False when it could not be
// started.
bool StartProgram(const std::vector<std::string>& arguments, WindowStyle style);

// Runs arguments[0] (looked up as the system looks up a command: POSIX, in PATH when it
// holds no "/"; Windows, as CreateProcess does) and returns once it has ended, looking at it
// every 50 ms of the clock and handling window events in between (WaitMilliseconds; on
// Windows also this thread's window messages). False when it could not be started.
bool ShellAndWait(const std::vector<std::string>& arguments, WindowStyle style);

// Runs arguments[0] (looked up as ShellAndWait does) with the caller's standard streams and
// environment, and waits for its end without handling events: for tools that have no
// window. Its exit code; nothing when it could not be started or a signal ended it.
std::optional<int> RunToEnd(const std::vector<std::string>& arguments);
