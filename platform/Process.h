#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Processes found by executable name, and programs started from an argument vector (never
// through a shell). An executable name is the last element of the program's path, compared
// without regard to case; the name a process was started by (argv[0]) counts as well, and
// for a script started through its "#!" line the script's name.

// How a started program shows itself: hidden programs get /dev/null as their standard
// streams, normal ones share the caller's.
enum class WindowStyle { Hidden = 0, Normal = 1 };

// 2, the family of systems this one stands in for.
int GetPlatformId();

// True when a process with that executable name runs. Blanks around the name, and around a
// process's path before its last element is taken, are ignored.
bool IsProcessRunning(std::string_view executableName);

// Terminates (SIGKILL) every process with that executable name that may be signalled, the
// calling process included, which goes last.
void KillProcess(std::string_view executableName);

// The same for every process but the calling one; true when the calling one goes by that
// name too.
bool KillOtherProcesses(std::string_view executableName);

// The executable names of the processes running now, in lower case: a look at them once
// tells which of many names would find a process.
std::set<std::string> RunningProgramNames();

// Starts arguments[0] with the rest as its arguments, in the program folder, with this
// process's environment, detached in a session of its own so that it outlives the caller.
// A relative program path is taken from the program folder. False when it could not be
// started.
bool StartProgram(const std::vector<std::string>& arguments, WindowStyle style);

// Runs arguments[0] (looked up in PATH when it holds no "/") and returns once it has ended,
// looking at it every 50 ms of the clock and handling window events in between
// (WaitMilliseconds). False when it could not be started.
bool ShellAndWait(const std::vector<std::string>& arguments, WindowStyle style);

// Runs arguments[0] (looked up in PATH when it holds no "/") with the caller's standard
// streams and environment, and waits for its end without handling events: for tools that
// have no window. Its exit code; nothing when it could not be started or a signal ended it.
std::optional<int> RunToEnd(const std::vector<std::string>& arguments);
