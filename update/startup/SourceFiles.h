#pragma once

#include "update/startup/Updater.h"

#include <filesystem>
#include <string>

// Where the files of an update come from: a folder (the source folder or the chosen local
// folder), or an http or https base URL.
struct FileSource {
    std::string location;
    bool isFolder = false;
};

// The local folder when one was chosen, else the source folder when the source is one, else
// the source's URL.
FileSource CurrentSource(const UpdaterState& state);

// A source text names a web server when it holds "http://" or "https://" in any letter case.
bool IsWebSource(const std::string& source);

// Whether a file of the source arrived whole, and if not, why.
struct FetchOutcome {
    bool arrived = false;
    std::string reason;

    explicit operator bool() const { return arrived; }
};

// Brings the named file of the source to the target: a copy from a folder, or a download
// whose progress the main window shows. When the file did not arrive whole the target is
// left empty or missing.
FetchOutcome FetchSourceFile(Updater& updater, const FileSource& source, const std::string& name,
                             const std::filesystem::path& target);
