#pragma once

#include "update/install/UpdateRunState.h"

#include "update/startup/Updater.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// The updater's installing half: the update run, the rules that put each member in place,
// the rollback and the update from a local folder. It works on the updater's state and
// windows, and keeps the run's own state beside them.
struct Installation {
    explicit Installation(Updater& updater) : updater(updater) {}

    Updater& updater;
    UpdateRunState run;
    // The run finishes one that was killed or failed inside the same newest update: the
    // rollback copies it gathered are kept.
    bool finishingEarlierRun = false;
    // Members handed to the installation rules in the current package.
    int membersInstalled = 0;
    // Where the current package's members went, and the new files left for the next boot:
    // all on the disk before the package counts as installed.
    std::vector<std::filesystem::path> placedFiles;
    // The programs running when the current package's extraction began, in lower case.
    std::set<std::string> runningPrograms;
};

// Whether the package being installed keeps copies of the files it replaces: the newest
// published one (its number is the server list's count), in a run that is no re-update.
bool KeepsRollbackCopies(const Installation& installation);

// Gives the updater's modes (the update run, the rollback mode, the extraction of packages
// and the finishing of a killed run's recording) to this installation.
void AttachInstallation(Installation& installation);
