#pragma once

#include "e2e/TillContents.h"
#include "e2e/XvfbDisplay.h"

#include "support/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A Windows till for one test, under Wine: a Wine prefix of its own in the Windows build's
// folder, copied from one made once for the build (Wine's own programs and libraries shared
// as hard links, which nothing writes; the rest copied). Its program folder C:\Ventaro holds
// update.exe with the libraries it loads, "App.ini" naming the source, the point-of-sale
// stand-in "Ventaro.exe" and the old files the sample updates replace; its system folder is
// the prefix's own C:\windows\system32, with the old component; its registry is the
// prefix's. The prefix's server runs while the till lives, with Wine's desktop on the
// display given, and is ended with it. When the test failed the prefix is kept, and its
// place printed.
class WineTill {
public:
    WineTill(const std::string& updateSource, const XvfbDisplay& display);
    ~WineTill();
    WineTill(const WineTill&) = delete;
    WineTill& operator=(const WineTill&) = delete;

    // Empty when the prefix and its desktop came up, else why not.
    const std::string& Failure() const { return failure_; }

    // "App.ini": the source, then any further lines of section "Update".
    void WriteSettings(const std::string& updateSource, const std::string& moreUpdateSettings = "") const;

    // The environment of the Windows programs run for this till: its prefix and display, and
    // where the components and the point-of-sale program note that they ran (Marks()).
    std::vector<std::string> Variables() const;

    // The program folder, what the updates put into the system folder beside Wine's own
    // files, and the values the updater leaves in the registry for the restart.
    TillContents Contents() const;

    std::filesystem::path Root() const { return root_; }
    std::filesystem::path Prefix() const { return root_ / "prefix"; }
    std::filesystem::path Program() const { return Prefix() / "drive_c/Ventaro"; }
    std::filesystem::path System() const { return Prefix() / "drive_c/windows/system32"; }
    // "registered": a line for each registration of a component; "started": one for each
    // start of the point-of-sale program, with its process id.
    std::filesystem::path Marks(const std::string& name) const { return root_ / "marks" / name; }
    std::string Read(const std::filesystem::path& file) const;

    // Runs a program in the prefix (a Windows path, or one of Wine's own programs) with its
    // arguments to its end, at most the seconds, with the variables added.
    CapturedRun Run(const std::vector<std::string>& command, int seconds = 60,
                    const std::vector<std::string>& variables = {}) const;
    // One step of the window driver (tests/wine/updater/windows/WindowDriver.cpp), which is
    // given the seconds it may wait.
    CapturedRun Drive(const std::string& step, int seconds, const std::vector<std::string>& arguments) const;
    // What Windows does at its next start, as Wine's restart of the prefix does it
    // (wineboot -r): the delayed moves, then the RunOnce values.
    CapturedRun Restart() const;
    // What "reg query" lists of the key's values, or of the one value named; nothing when
    // there is none.
    std::string RegistryValues(const std::string& key, const std::string& value = "") const;

private:
    bool Start();

    std::filesystem::path root_;
    const XvfbDisplay& display_;
    std::string failure_;
    std::unique_ptr<ChildProcess> desktop_;
};

// Wine's 64-bit loader, which runs Windows programs.
extern const char* const WineLoader;

// The name a Windows program gives a file of this system: Wine's drive Z: is the root.
std::string WindowsPathOf(const std::filesystem::path& path);
