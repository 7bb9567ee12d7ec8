#pragma once

#include <string>
#include <vector>

// What one update run gathers while it installs, program-wide since the installation of each
// member adds to it, and what it records at its end.
struct UpdateRunState {
    // True from the run's start to its end: only its installations keep rollback copies.
    bool running = false;
    std::string CurrentPackageName;
    // The members of the current package, joined by " ? ".
    std::string UpdateFileList;
    std::string PackageSizeText;
    // The history records of the updates installed completely, joined by CR LF.
    std::string HistoryLines;
    // Files whose replacement waits for the next boot; a file deferred twice takes two slots,
    // and a slot's number (from 1) names its boot-time registration.
    std::vector<std::string> DeferredAppFiles;
    std::vector<std::string> DeferredSystemFiles;
    // The rollback copies made, one full path per line (CR LF between).
    std::string AppRollbackIndex;
    std::string SystemRollbackIndex;
    // Why the current package was not installed completely; empty while it is.
    std::string packageFailure;
};
