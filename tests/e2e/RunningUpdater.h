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
    // Focuses that window once it shows and types the text into it.
    bool Type(const std::string& title, const std::string& text, int seconds = 30);
    // Whether no window of that title shows any more within the seconds.
    bool Gone(const std::string& title, int seconds = 30);

    // Runs it to its end after the run was started: the box at the end of a run and the
    // restart question are closed with Escape (No), an error box with Enter. The titles of the
    // boxes answered, in order, and how it ended.
    struct Ending {
        ChildEnd end;
        std::vector<std::string> boxes;
    };
    Ending RunToTheEnd(int seconds = 90);

    // Presses the keys on the main window until its run has begun (it keeps a journal while
    // it runs) or it ended: a key typed while the window was not ready for it, or taken by a
    // box of another updater, is pressed again. False when the run never began.
    bool StartRun(const std::vector<std::string>& keys = {"Return"});

    // Starts the run with Enter, then runs it to its end.
    Ending InstallOffered(int seconds = 90);

    ChildEnd End(int seconds = 60) { return process_.Wait(std::chrono::seconds(seconds)); }
    bool Running() { return process_.Running(); }
    pid_t Pid() const { return pid_; }
    // Its standard error so far.
    std::string Errors() const;

private:
    // Focuses that window once it shows and runs the X client on it.
    bool OnWindow(const std::string& title, const std::vector<std::string>& client, int seconds);

    const XvfbDisplay& display_;
    std::filesystem::path journal_;
    std::filesystem::path errors_;
    ChildProcess process_;
    pid_t pid_;
};

// The processes whose program lies in the folder (an updater that took over another's name
// runs detached, outside any test's reach otherwise).
std::vector<pid_t> ProcessesRunningFrom(const std::filesystem::path& folder);
