#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What an update run has done so far, written atomically as it passes from installing to
// recording, so that the next start can finish a run that was killed: a run killed while it
// installed is run again from the same list and source, and one killed while it recorded has
// its recording done again. Every part of the recording can be done twice.
struct RunJournal {
    enum class Stage { Installing, Recording };
    Stage stage = Stage::Installing;
    // Where the run takes its list and packages from, and the list it installs from.
    std::string localFolder;
    bool reupdate = false;
    std::string serverListBytes;
    // The text of the list's signature when the source is signed, so that the list is checked
    // again before it is used again.
    std::string serverListSignature;

    // The recording: the local list to write (unless the run restores the one it re-applied),
    // the history records and the size of the history before them, the files left for the
    // next boot and the rollback indexes.
    std::string localListBytes;
    std::string historyLines;
    std::int64_t historySizeBefore = -1;
    std::vector<std::string> deferredAppFiles;
    std::vector<std::string> deferredSystemFiles;
    std::string appRollbackIndex;
    std::string systemRollbackIndex;
    // The run failed before the update whose old files it keeps was installed whole: the copies
    // gathered stay for the run that installs it, instead of becoming the store.
    bool keepsGatheredCopies = false;
};

// "updaterun.journal" in the program folder.
std::filesystem::path RunJournalFile(const std::filesystem::path& programFolder);

std::optional<RunJournal> ReadRunJournal(const std::filesystem::path& file);
bool WriteRunJournal(const std::filesystem::path& file, const RunJournal& journal);
