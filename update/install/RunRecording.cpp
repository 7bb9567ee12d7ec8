#include "update/install/RunRecording.h"

#include "update/install/HistoryFile.h"
#include "update/install/RollbackStore.h"

#include "update/source/PartialDownload.h"
#include "update/startup/OfferedUpdates.h"

#include "platform/FileOps.h"
#include "platform/PathText.h"
#include "platform/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// False when the list could not be written.
bool RecordLocalList(Updater& updater, const RunJournal& journal)
{
    fs::path local = updater.InProgramFolder("localupdate.dat");
    fs::path backup = updater.InProgramFolder("localupdate.bak");
    bool written = true;
    if (journal.reupdate) {
        // A re-install that failed leaves the list without its last line: the update is
        // offered again.
        bool reinstalled = !journal.localListBytes.empty();
        if (FileExists(backup) && reinstalled)
            written = CopyFileOver(backup, local);
        if (written)
            DeleteFile(backup);
    } else if (!journal.localListBytes.empty()) {
        written = ReplaceFileAtomically(local, journal.localListBytes);
    }
    DeleteFile(updater.InProgramFolder("index.dat"));
    return written;
}

// A package the recorded lists no longer offer (installed, or no longer named) will not be
// downloaded again from where its download ended.
void ForgetUnofferedDownloads(Updater& updater, const RunJournal& journal)
{
    UpdateList local = ReadUpdateList(updater.InProgramFolder("localupdate.dat"));
    DeletePartialDownloadsExcept(updater.programFolder, OfferedPackages(local, ParseUpdateList(journal.serverListBytes)));
}

// False when the history could not be written.
bool RecordHistory(Updater& updater, const RunJournal& journal)
{
    if (journal.reupdate || journal.historyLines.empty())
        return true;
    fs::path history = updater.InProgramFolder("localupdate.log");
    std::error_code error;
    std::int64_t size = FileExists(history) ? static_cast<std::int64_t>(fs::file_size(history, error)) : -1;
    // The rewrite is atomic, so a history that grew holds this run already.
    return size != journal.historySizeBefore || AppendHistory(history, journal.historyLines);
}

// A store's index that stays in place although it could not stay.
void RetireRollbackIndex(const fs::path& root, std::vector<fs::path>& unwritten)
{
    fs::path index = RollbackIndexFile(root);
    if (!DeleteFile(index) && FileExists(index))
        unwritten.push_back(index);
}

// The copies of this run become the stores. A rollback undoes the newest update, so the index
// of a store this run made no copies in is an older run's, retired when this run records an
// update or made copies in the other store.
void RecordRollbackStores(const fs::path& program, const fs::path& system, const RunJournal& journal,
                          std::vector<fs::path>& unwritten)
{
    // Copies gathered for an update not installed whole stay for the run that installs it.
    bool commits = !journal.keepsGatheredCopies;
    bool programCopies = commits && !journal.appRollbackIndex.empty();
    bool systemCopies = commits && !journal.systemRollbackIndex.empty();
    if (commits && !CommitRollbackStore(system, journal.systemRollbackIndex))
        unwritten.push_back(RollbackIndexFile(system));
    if (commits && !CommitRollbackStore(program, journal.appRollbackIndex))
        unwritten.push_back(RollbackIndexFile(program));
    bool retires = (!journal.reupdate && !journal.localListBytes.empty()) || programCopies || systemCopies;
    if (retires && !programCopies)
        RetireRollbackIndex(program, unwritten);
    if (retires && !systemCopies && !system.empty())
        RetireRollbackIndex(system, unwritten);
}

} // namespace

RunRecord RecordRun(Updater& updater, const RunJournal& journal, const std::function<void()>& afterLocalList)
{
    RunRecord record;
    if (!RecordLocalList(updater, journal))
        record.unwritten.push_back(updater.InProgramFolder("localupdate.dat"));
    ForgetUnofferedDownloads(updater, journal);
    afterLocalList();
    if (!RecordHistory(updater, journal))
        record.unwritten.push_back(updater.InProgramFolder("localupdate.log"));
    DeleteFile(updater.InProgramFolder("update_new.zip"));
    DeleteFile(updater.InProgramFolder("updatever.dat"));
    record.restart = !journal.deferredSystemFiles.empty() || !journal.deferredAppFiles.empty();
    const fs::path system = PathOfText(updater.state.SystemFolder);
    RecordRollbackStores(updater.programFolder, system, journal, record.unwritten);
    // What a killed run was writing when it was stopped.
    RemoveReplacementLeftovers(updater.programFolder);
    if (!system.empty())
        RemoveReplacementLeftovers(system);
    return record;
}
