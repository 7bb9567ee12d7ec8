#pragma once

#include "support/ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// A Wine prefix of one test program's own, in the Windows build's folder, and the Windows
// programs run in it. Its wineserver is this prefix's alone; it is ended when this goes.
class WinePrefix {
public:
    // The prefix is made on first use (a few seconds) and kept for the next run.
    explicit WinePrefix(std::filesystem::path folder);
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    // False when the prefix could not be made.
    bool Ready() const { return ready_; }

    // Sets a string value of the prefix's registry. Wine reads its own settings when its
    // server starts, so the server is ended here and the next program starts a fresh one.
    bool SetValue(const std::string& key, const std::string& name, const std::string& data);

    // Makes "COMn" the device (a pseudo-terminal).
    bool MapComPort(unsigned port, const std::string& device);

    // Runs a Windows program under Wine, in the folder, with the variables added to the
    // environment (DISPLAY among them to give it a desktop).
    CapturedRun Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder, std::vector<std::string> variables = {},
                    std::chrono::milliseconds limit = std::chrono::seconds(120));

    // Starts a Windows program under Wine as Run does, without waiting for it; its output
    // and errors go to the files of the setup.
    ChildProcess Start(const std::filesystem::path& program, const std::vector<std::string>& arguments, ChildSetup setup);

    // Runs one of Wine's own programs (msiexec, reg) in the folder, as Run does; a variable
    // given replaces the prefix's own of that name (WINEDEBUG).
    CapturedRun RunBuiltIn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                           const std::vector<std::string>& variables = {},
                           std::chrono::milliseconds limit = std::chrono::seconds(120));

    // Ends the prefix's wineserver and every Wine process of the prefix.
    void EndServer();

private:
    // Runs one of Wine's own programs (wineboot, reg) or the server in the prefix.
    bool RunWine(const std::vector<std::string>& arguments);
    std::vector<std::string> Variables() const;

    std::filesystem::path folder_;
    bool ready_ = false;
};

// The name a Windows program gives a file of this system: Wine's drive Z: is the root.
std::string WindowsPathOf(const std::filesystem::path& path);

// The prefixes of the test program, each made once (a prefix's first start costs seconds):
// one for programs run without a desktop, one whose programs show their windows on a
// desktop of Wine's own, drawn in one window of the X display.
WinePrefix& Prefix();
WinePrefix& DesktopPrefix();
