#include "update/install/RunRecording.h"

#include "update/install/HistoryFile.h"
#include "update/install/RollbackStore.h"

#include "update/startup/OfferedUpdates.h"
#include "update/startup/PartialDownload.h"

#include "platform/BootMoves.h"
#include "platform/FileOps.h"
#include "platform/RegistryEditor.h"
#include "platform/TextLines.h"
#include "platform/WholeFile.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view RunOnceKey = "software\\microsoft\\windows\\currentversion\\runonce";

std::string ReplacedAll(std::string text, const std::string& what, const std::string& with)
{
    if (what.empty())
        return text;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

bool IsComponentPath(const std::string& path)
{
    std::string lower = ToLowerAscii(path);
    return lower.find(".ocx") != std::string::npos || lower.find(".dll") != std::string::npos;
}

void RecordLocalList(Updater& updater, const RunJournal& journal)
{
    fs::path local = updater.InProgramFolder("localupdate.dat");
    fs::path backup = updater.InProgramFolder("localupdate.bak");
    if (journal.reupdate) {
        if (FileExists(backup) && CopyFileOver(backup, local))
            DeleteFile(backup);
    } else if (!journal.localListBytes.empty()) {
        ReplaceFileAtomically(local, journal.localListBytes);
    }
    DeleteFile(updater.InProgramFolder("index.dat"));
}

// A package the recorded lists no longer offer (installed, or no longer named) will not be
// downloaded again from where its download ended.
void ForgetUnofferedDownloads(Updater& updater, const RunJournal& journal)
{
    UpdateList local = ReadUpdateList(updater.InProgramFolder("localupdate.dat"));
    DeletePartialDownloadsExcept(updater.programFolder, OfferedPackages(local, ParseUpdateList(journal.serverListBytes)));
}

void RecordHistory(Updater& updater, const RunJournal& journal)
{
    if (journal.reupdate || journal.historyLines.empty())
        return;
    fs::path history = updater.InProgramFolder("localupdate.log");
    std::error_code error;
    std::int64_t size = FileExists(history) ? static_cast<std::int64_t>(fs::file_size(history, error)) : -1;
    // The rewrite is atomic, so a history that grew holds this run already.
    if (size == journal.historySizeBefore)
        AppendHistory(history, journal.historyLines);
}

// Leaves each file for the next boot with its registration; true when there was any.
bool DeferToBoot(const std::vector<std::string>& files, const std::function<std::string(const std::string&)>& newFile,
                 const std::string& valuePrefix)
{
    if (files.empty())
        return false;
    std::vector<PendingFileOperation> pending = ReadPendingFileOperations();
    RegistryEditor registry;
    registry.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnceKey);
    for (size_t slot = 0; slot < files.size(); ++slot) {
        const std::string& target = files[slot];
        std::string source = newFile(target);
        if (std::find(pending.begin(), pending.end(), PendingFileOperation{source, target}) == pending.end())
            ScheduleReplaceAtBoot(source, target);
        if (IsComponentPath(target))
            registry.WriteRegistryValue(valuePrefix + std::to_string(slot + 1), "RegSvr32.exe /s \"" + target + "\"", RegSz);
    }
    registry.CloseRegistryKey();
    return true;
}

} // namespace

bool RecordRun(Updater& updater, const RunJournal& journal, const std::function<void()>& afterLocalList)
{
    RecordLocalList(updater, journal);
    ForgetUnofferedDownloads(updater, journal);
    afterLocalList();
    RecordHistory(updater, journal);
    DeleteFile(updater.InProgramFolder("update_new.zip"));
    DeleteFile(updater.InProgramFolder("updatever.dat"));

    const std::string program = updater.programFolder.string();
    const std::string& system = updater.state.SystemFolder;
    bool restart = DeferToBoot(
        journal.deferredSystemFiles, [&](const std::string& target) { return ReplacedAll(target, system, program) + "_temp"; },
        "OrvexUpdateDll");
    restart = DeferToBoot(journal.deferredAppFiles, [](const std::string& target) { return target + "_temp"; },
                          "VentaroUpdate")
        || restart;
    if (!journal.keepsGatheredCopies) {
        CommitRollbackStore(system, journal.systemRollbackIndex);
        CommitRollbackStore(updater.programFolder, journal.appRollbackIndex);
        // A rollback puts back the files of the newest run only.
        if (journal.appRollbackIndex.empty() != journal.systemRollbackIndex.empty())
            DeleteFile(RollbackIndexFile(journal.appRollbackIndex.empty() ? updater.programFolder : fs::path(system)));
    }
    // What a killed run was writing when it was stopped.
    RemoveReplacementLeftovers(updater.programFolder);
    if (!system.empty())
        RemoveReplacementLeftovers(system);
    return restart;
}
