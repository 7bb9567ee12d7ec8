#pragma once

#include "WinePrefix.h"

#include "support/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Installers made as the build makes them (packaging/windows/MakeMsi.cmake), and fresh Wine
// prefixes to install them in.

// A code-signing certificate and its key; empty: unsigned.
struct Signing {
    std::filesystem::path certificate{};
    std::filesystem::path key{};
    std::string timestampUrl{};
    std::filesystem::path passwordFile{}; // of a key that has a password
};

struct MadeInstaller {
    std::filesystem::path msi;
    std::string failure; // what MakeMsi.cmake said when it made none
    std::filesystem::path packed; // the files as it packed them
};

// The installer of a product version from a folder of the files (update.exe, tillpost.exe,
// Barmark.dll, libwinpthread-1.dll), made in the work folder.
MadeInstaller MakeInstaller(const std::filesystem::path& work, const std::string& version, const std::filesystem::path& files,
                            const Signing& signing = {});

// A folder of the installer's files whose three programs are copies of the program that
// does nothing at that version ("1.1.0.0", "1.2.0.0", "1.3.0.0").
std::filesystem::path VersionedFiles(const std::filesystem::path& folder, const std::string& version);
// That program at that version, to stand in for one an update brings.
std::filesystem::path VersionedProgram(const std::string& version);

// A Wine prefix of one test's own, made fresh under the build folder, its server ended and
// the prefix removed with it (kept when the test failed, to be looked at).
class FreshPrefix {
public:
    explicit FreshPrefix(const std::string& name);
    ~FreshPrefix();
    FreshPrefix(const FreshPrefix&) = delete;
    FreshPrefix& operator=(const FreshPrefix&) = delete;

    bool Ready() const { return wine_->Ready(); }
    // The folder of the prefix's drive C:.
    std::filesystem::path DriveC() const { return folder_ / "drive_c"; }

    // msiexec with the arguments, its verbose log in the prefix's folder; the exit
    // code is the installer's (0 done, 1603 failed, 1638 another version installed).
    CapturedRun Msiexec(const std::vector<std::string>& arguments, const std::vector<std::string>& variables = {});
    // The verbose log of the last one.
    std::string Log() const;
    // A Windows program under Wine, as WinePrefix::Run runs it.
    CapturedRun Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder, const std::vector<std::string>& variables = {});
    // Starts one without waiting for it, as WinePrefix::Start does.
    ChildProcess Start(const std::filesystem::path& program, const std::vector<std::string>& arguments, ChildSetup setup)
    {
        return wine_->Start(program, arguments, std::move(setup));
    }
    // Ends the prefix's server, so that the next program starts a fresh one (and its desktop
    // on the display it is given).
    void EndServer() { wine_->EndServer(); }
    // What "reg query KEY /s" lists of the 64-bit registry.
    std::string Registry(const std::string& key);

private:
    std::filesystem::path LogFile() const;

    std::filesystem::path folder_;
    int runs_ = 0;
    std::unique_ptr<WinePrefix> wine_;
};
