#pragma once

#include "WineTill.h"

#include "e2e/DrivenUpdater.h"

#include <string>
#include <vector>

// One start of a Windows till's C:\Ventaro\update.exe under Wine, driven from outside as a
// person drives it, through the window driver run in the till's prefix: windows found by
// their titles, keys pressed through the system's input, texts read from the controls (no
// screen reader reaches Wine's windows). Several steps are tried while it runs, so that a
// step never waits for a program that has ended.
class WineUpdater : public DrivenUpdater {
public:
    WineUpdater(const WineTill& till, const std::vector<std::string>& arguments = {},
                const std::vector<std::string>& variables = {});

    bool Answer(const std::string& title, const std::vector<std::string>& keys, int seconds = 30) override;
    // Whether a window of that title shows within the seconds.
    bool Window(const std::string& title, int seconds = 30);
    // Types the text into the focused field of that window once it shows.
    bool Type(const std::string& title, const std::string& text, int seconds = 30);
    // Whether no window of that title shows any more within the seconds.
    bool Gone(const std::string& title, int seconds = 30);
    // What that window shows once it does, a line "CLASS<TAB>TEXT" for each text (its title,
    // its controls, the entries of its lists and tree); empty when it did not show.
    std::string Texts(const std::string& title, int seconds = 30);

private:
    // The step tried for a few seconds at a time while the updater runs, until it is done
    // or the seconds passed.
    CapturedRun WhileRunning(const std::string& step, int seconds, const std::vector<std::string>& arguments);

    const WineTill& till_;
};
