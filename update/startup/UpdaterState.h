#pragma once

#include "update/source/Download.h"
#include "update/source/SourceTrust.h"
#include "update/startup/UpdateList.h"

#include <string>
#include <vector>

// The program-wide state the start-up driver fills and the update run, the installation, the
// rollback and the main window read.
struct UpdaterState {
    std::string SystemFolder;
    // The update source: an http or https base URL, or a folder.
    std::string UpdateSource;
    // The point-of-sale program's file name in the program folder.
    std::string PosAppName;
    // The source is a folder holding "index.dat": lists and packages are copied from it.
    bool SourceIsFolder = false;
    bool ReupdateMode = false;
    // The window was opened with the local-update settings because no source was reachable.
    bool SettingsPanelMode = false;
    bool RollbackNeedsRestart = false;
    bool AppFilesDeferred = false;
    bool SystemFilesDeferred = false;
    // Mirrors of the debug panel's "Scroll List" and "Moved Files" check boxes.
    bool ScrollListOn = true;
    bool ShowMovedFiles = false;
    // The folder chosen for an update from a local folder; when set, the run copies the list
    // and the packages from it.
    std::string LocalFolder;

    UpdateList LocalList;
    UpdateList ServerList;
    UpdateList OfferedList;
    // The server-list position of each offered record.
    std::vector<int> OfferedServerPositions;
    bool AnyOffered = false;
    bool RevisionPromptShown = false;
    bool RevisionAccepted = false;
    // The server list's bytes as they arrived, so that what is recorded as installed is the
    // list installed from, whatever a member may later write over "index.dat".
    std::string ServerListBytes;
    // The text of its signature when the source is signed.
    std::string ServerListSignature;
    DownloadSettings Download;
    SourceTrust Trust;
};
