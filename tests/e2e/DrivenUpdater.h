#pragma once

#include "support/ChildProcess.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// One start of a till's update.exe, driven from outside as a person drives it: its windows
// found by their titles and keys pressed on them, in the way of the system it runs on.
class DrivenUpdater {
public:
    virtual ~DrivenUpdater() = default;
    DrivenUpdater(const DrivenUpdater&) = delete;
    DrivenUpdater& operator=(const DrivenUpdater&) = delete;

    // Focuses the window of this program with that exact title once it shows and presses the
    // keys (names as xdotool knows them: "Return", "alt+u"); false when the program ended
    // first or the seconds passed.
    virtual bool Answer(const std::string& title, const std::vector<std::string>& keys, int seconds) = 0;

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

protected:
    // Starts the command, which runs the updater of the program folder given.
    DrivenUpdater(const std::vector<std::string>& command, ChildSetup setup, const std::filesystem::path& programFolder);

private:
    std::filesystem::path journal_;
    std::filesystem::path errors_;
    ChildProcess process_;
    pid_t pid_;
};
