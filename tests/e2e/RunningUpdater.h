#pragma once

#include "e2e/Till.h"
#include "e2e/XvfbDisplay.h"

#include "support/ChildProcess.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// One start of a till's update.exe on the display, driven from outside as a person drives
// it: its windows found by their titles, keys typed on them through XTest.
class RunningUpdater {
public:
    RunningUpdater(const Till& till, const XvfbDisplay& display, const std::vector<std::string>& arguments = {},
                   const std::vector<std::string>& variables = {});

    // The window of this program with that exact title once it shows; nothing when the
    // program ended first or the seconds passed.
    std::optional<std::string> Window(const std::string& title, int seconds = 30);
    // Focuses that window once it shows and presses the keys (names as xdotool knows them).
    bool Answer(const std::string& title, const std::vector<std::string>& keys, int seconds = 30);

    // Runs it to its end after the run was started: the box at the end of a run and the
    // restart question are closed with Escape (No), an error box with Enter. The titles of the
    // boxes answered, in order, and how it ended.
    struct Ending {
        ChildEnd end;
        std::vector<std::string> boxes;
    };
    Ending RunToTheEnd(int seconds = 90);

    // Presses Enter on the main window, then runs it to its end.
    Ending InstallOffered(int seconds = 90);

    ChildEnd End(int seconds = 60) { return process_.Wait(std::chrono::seconds(seconds)); }
    bool Running() { return process_.Running(); }
    pid_t Pid() const { return pid_; }
    // Its standard error so far.
    std::string Errors() const;

private:
    const XvfbDisplay& display_;
    std::filesystem::path errors_;
    ChildProcess process_;
    pid_t pid_;
};

// The processes whose program lies in the folder (an updater that took over another's name
// runs detached, outside any test's reach otherwise).
std::vector<pid_t> ProcessesRunningFrom(const std::filesystem::path& folder);
