#pragma once

#include "update/startup/ProcessControl.h"
#include "update/startup/UpdaterState.h"
#include "update/startup/UpdaterView.h"

#include "platform/PathText.h"

#include <filesystem>
#include <functional>
#include <string>

struct Updater;

// What a package's extraction into the program folder came to.
enum class PackageExtraction {
    NotOpened,  // not an archive, or missing: the reader reported it
    Extracted,  // every member installed, or left for the next boot
    Incomplete, // walked through, but a member could not be installed
    Failed,     // the extraction failed: the program shows "Eroare extractare !"
};

// The parts of the updater that the start-up driver hands work to: each mode it dispatches
// to, the extraction of a package through the installation rules (its progress shown in the
// main window or not), and the recording of a run that was killed while it recorded.
struct UpdaterModes {
    std::function<void(Updater&)> rollbackMode;
    std::function<void(Updater&)> showInformationWindow;
    std::function<void(Updater&)> updateRun;
    std::function<PackageExtraction(Updater&, const std::filesystem::path& package, bool showProgress)> extractPackage;
    std::function<void(Updater&)> finishRecording;
};

// The program-wide objects of one run of the updater: its state, where it runs, and the
// windows and processes it works through.
struct Updater {
    UpdaterState state;
    std::filesystem::path programFolder;
    // The system's folder for components (SystemFolderId), as a text; its caller gives it, so
    // that a till's folders can be anywhere.
    std::string systemFolder;
    // The running executable, whatever its name.
    std::filesystem::path ownPath;
    // The arguments joined with single blanks.
    std::string commandLine;
    UpdaterView& view;
    ProcessControl& processes;
    UpdaterModes modes;

    std::filesystem::path InProgramFolder(const std::string& name) const { return programFolder / PathOfText(name); }
};
