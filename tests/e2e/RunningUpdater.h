#pragma once

#include "e2e/DrivenUpdater.h"
#include "e2e/Till.h"
#include "e2e/XvfbDisplay.h"

#include <optional>
#include <string>
#include <vector>

// One start of a till's update.exe on the display, driven from outside as a person drives
// it: its windows found by their titles, keys typed on them through XTest.
class RunningUpdater : public DrivenUpdater {
public:
    RunningUpdater(const Till& till, const XvfbDisplay& display, const std::vector<std::string>& arguments = {},
                   const std::vector<std::string>& variables = {});

    // The window of this program with that exact title once it shows; nothing when the
    // program ended first or the seconds passed.
    std::optional<std::string> Window(const std::string& title, int seconds = 30);
    bool Answer(const std::string& title, const std::vector<std::string>& keys, int seconds = 30) override;
    // Focuses that window once it shows and types the text into it.
    bool Type(const std::string& title, const std::string& text, int seconds = 30);
    // Whether no window of that title shows any more within the seconds.
    bool Gone(const std::string& title, int seconds = 30);

private:
    // Focuses that window once it shows and runs the X client on it.
    bool OnWindow(const std::string& title, const std::vector<std::string>& client, int seconds);

    const XvfbDisplay& display_;
};

// The processes whose program lies in the folder (an updater that took over another's name
// runs detached, outside any test's reach otherwise).
std::vector<pid_t> ProcessesRunningFrom(const std::filesystem::path& folder);
