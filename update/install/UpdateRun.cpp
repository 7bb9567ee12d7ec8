#include "update/install/UpdateRun.h"

#include "update/install/DeferredFiles.h"
#include "update/install/HistoryFile.h"
#include "update/install/PackageExtraction.h"
#include "update/install/RollbackStore.h"
#include "update/install/RunRecording.h"

#include "update/startup/DebugLog.h"
#include "update/startup/DebugView.h"
#include "update/startup/FileSize.h"
#include "update/startup/PackageName.h"
#include "update/startup/RevisionPass.h"
#include "update/startup/RunEnd.h"
#include "update/startup/SelectedUpdate.h"
#include "update/startup/SourceFiles.h"
#include "update/startup/UpdateRecord.h"

#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/FileOps.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

const MessageBoxText ExtractionError = {"Eroare", MessageIcon::Error, MessageButtons::Ok, "Eroare extractare !"};

void Prepare(Installation& installation)
{
    Updater& updater = installation.updater;
    UpdaterView& view = updater.view;
    view.SetEnabled(Element::lstUpdate, false);
    view.SetEnabled(Element::Command1, false);
    view.SetEnabled(Element::imgSettings, false);
    view.SetFace(Face::imgUpdate, FacePicture::i_dis);
    view.SetEnabled(Element::Command2, false);
    view.SetFace(Face::imgIesire, FacePicture::i_dis);
    updater.processes.KillProcess(updater.state.PosAppName);
    view.SelectListEntry(Element::lstUpdate, -1);
    view.SetText(Element::lblStep, "Total 0 din " + std::to_string(view.ListCount(Element::lstUpdate)));
    installation.run = {};
    if (updater.state.SettingsPanelMode) {
        view.SetVisible(Element::cntSettings, false);
        view.SetText(Element::Label1, "Nr. Update:");
        view.SetVisible(Element::Label2, true);
    }
}

// The server list up to the record at the position (from 1), one record a line.
std::string ListUpTo(const UpdateList& list, int position)
{
    std::string text;
    for (int i = 1; i <= position; ++i)
        text += list.At(i) + "\r\n";
    return text;
}

std::int64_t HistorySize(const Updater& updater)
{
    fs::path history = updater.InProgramFolder("localupdate.log");
    std::error_code error;
    std::uintmax_t size = fs::file_size(history, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

RunJournal InstallingJournal(const Updater& updater)
{
    RunJournal journal;
    journal.localFolder = updater.state.LocalFolder;
    journal.reupdate = updater.state.ReupdateMode;
    journal.serverListBytes = updater.state.ServerListBytes;
    journal.serverListSignature = updater.state.ServerListSignature;
    return journal;
}

// Fetches and installs the update; false when it was not installed completely.
bool InstallUpdate(Installation& installation, const std::string& package)
{
    Updater& updater = installation.updater;
    UpdaterView& view = updater.view;
    fs::path file = updater.InProgramFolder(package);
    DeleteFile(file);
    if (FetchOutcome fetched = FetchSourceFile(updater, CurrentSource(updater.state), package, file, SourceFileKind::Package);
        !fetched) {
        DeleteFile(file);
        AddLogLine(updater, package + ": " + fetched.reason);
        return false;
    }
    std::string size = FileSize(file);
    std::replace(size.begin(), size.end(), ',', '.');
    installation.run.PackageSizeText = size;
    view.SetVisible(Element::statUp, false);
    PumpEvents();
    view.SetText(Element::statUp, "Dezarhivez update ...");
    installation.run.CurrentPackageName = package;
    PackageExtraction extraction = ExtractPackage(installation, file, true);
    DeleteFile(file);
    return extraction == PackageExtraction::Extracted;
}

// A run's start that finds gathered copies of the update it installs newest, from a run that
// was killed or failed inside it, keeps them. The store where the gathering could not begin.
std::optional<fs::path> StartGathering(Installation& installation)
{
    Updater& updater = installation.updater;
    installation.finishingEarlierRun = false;
    for (const fs::path& root : {updater.programFolder, PathOfText(updater.state.SystemFolder)}) {
        Gathering gathering = StartGatheringCopies(root, updater.state.ServerList.count);
        if (gathering == Gathering::Failed)
            return RollbackStoreFolder(root);
        installation.finishingEarlierRun = installation.finishingEarlierRun || gathering == Gathering::Kept;
    }
    return std::nullopt;
}

// The run ends here, the point-of-sale program started again.
void EndRun(Updater& updater, int exitCode)
{
    StartPointOfSaleProgram(updater);
    updater.processes.StopNow(exitCode);
}

} // namespace

void UpdateRun(Installation& installation)
{
    Updater& updater = installation.updater;
    UpdaterState& state = updater.state;
    UpdaterView& view = updater.view;
    UpdateRunState& run = installation.run;
    Prepare(installation);
    fs::path journalFile = RunJournalFile(updater.programFolder);
    std::optional<RunJournal> killed = ReadRunJournal(journalFile);
    std::optional<fs::path> unwritable = StartGathering(installation);
    installation.finishingEarlierRun = installation.finishingEarlierRun
        || (killed && killed->stage == RunJournal::Stage::Installing);
    RunJournal journal = InstallingJournal(updater);
    // Nothing is installed that could not be finished or rolled back.
    if (!unwritable && !WriteRunJournal(journalFile, journal))
        unwritable = journalFile;
    if (unwritable) {
        view.ShowMessage(UnwrittenFilesMessage({*unwritable}));
        EndRun(updater, FailedExitCode);
        return;
    }
    run.running = true;

    int count = state.OfferedList.count;
    int installedThrough = 0;
    bool failed = false;
    bool copiesComplete = false;
    for (int i = 1; i <= count && !failed; ++i) {
        SelectUpdate(updater, i - 1);
        UpdateRecord record = ParseUpdateRecord(state.OfferedList.At(i));
        if (record.package == WithdrawnPackage) {
            installedThrough = i;
            continue;
        }
        PumpEvents();
        view.SetVisible(Element::statUp, true);
        view.SetText(Element::statUp, "Descarc update ...");
        // A list the run cannot use ends it; what it installed before is recorded.
        if (TrimBlanks(record.package).empty() || record.package == "..."
            || !IsPlainPackageName(record.package, state.PosAppName)) {
            view.ShowMessage({"Ventaro Update", MessageIcon::Error, MessageButtons::Ok, "Eroare Lista Update !"});
            failed = true;
            break;
        }
        DeferredSlots before = DeferredSlotsOf(run);
        bool installed = InstallUpdate(installation, record.package);
        // An update whose files in use cannot wait for the next boot is not installed.
        bool leftForBoot = LeaveDeferredFilesForBoot(installation, before);
        if (!installed)
            view.ShowMessage(ExtractionError);
        if (!installed || !leftForBoot) {
            failed = true;
            break;
        }
        copiesComplete = copiesComplete || KeepsRollbackCopies(installation);
        view.SetText(Element::lblStep, "Total " + std::to_string(i) + " din " + std::to_string(view.ListCount(Element::lstUpdate)));
        std::string line = BuildHistoryRecord(record.number, run.UpdateFileList, CurrentClock().LocalTime(), run.PackageSizeText);
        run.HistoryLines += (run.HistoryLines.empty() ? "" : "\r\n") + line;
        run.UpdateFileList.clear();
        installedThrough = i;
    }

    journal.stage = RunJournal::Stage::Recording;
    if (installedThrough == count)
        journal.localListBytes = state.ServerListBytes;
    else if (installedThrough > 0)
        journal.localListBytes = ListUpTo(state.ServerList, state.OfferedServerPositions[installedThrough - 1]);
    journal.historyLines = run.HistoryLines;
    journal.historySizeBefore = HistorySize(updater);
    journal.deferredAppFiles = run.DeferredAppFiles;
    journal.deferredSystemFiles = run.DeferredSystemFiles;
    journal.appRollbackIndex = run.AppRollbackIndex;
    journal.systemRollbackIndex = run.SystemRollbackIndex;
    journal.keepsGatheredCopies = failed && !copiesComplete;
    bool journalWritten = WriteRunJournal(journalFile, journal);

    RunRecord record = RecordRun(updater, journal, [&] {
        if (view.IsVisible(Element::List1))
            WriteDebugLog(view.ListLines(Element::List1), updater.InProgramFolder("UpdateDebugger.log"));
        view.SetText(Element::lblStep, "");
        state.OfferedList = {};
        view.SetText(Element::UpdateCaption, "Update Ventaro");
    });
    // A recording left half done is done again by the next start, from its journal.
    if (record.unwritten.empty() || !journalWritten)
        DeleteFile(journalFile);
    if (!journalWritten)
        record.unwritten.insert(record.unwritten.begin(), journalFile);
    bool complete = !failed && record.unwritten.empty();
    if (complete) {
        view.SetVisible(Element::statUp, true);
        view.SetText(Element::statUp, "Update complet !");
    }
    run.PackageSizeText = "0";
    run.running = false;

    int exitCode = record.unwritten.empty() ? 0 : FailedExitCode;
    if (!record.unwritten.empty())
        view.ShowMessage(UnwrittenFilesMessage(record.unwritten));
    if (record.restart) {
        if (AskToRestart(updater))
            updater.processes.StopNow(exitCode);
    } else if (!state.ReupdateMode && complete) {
        view.SendWindowToBack();
        view.SetWindowEnabled(false);
        view.ShowTimedMessage({"Ventaro Update", MessageIcon::Information, MessageButtons::Ok, "Update complet !"}, 5000);
        view.SetWindowEnabled(true);
        view.BringWindowToFront();
    }
    EndRun(updater, exitCode);
}

void FinishRecording(Installation& installation)
{
    Updater& updater = installation.updater;
    fs::path journalFile = RunJournalFile(updater.programFolder);
    std::optional<RunJournal> journal = ReadRunJournal(journalFile);
    if (!journal || journal->stage != RunJournal::Stage::Recording)
        return;
    RunRecord record = RecordRun(updater, *journal, [] {});
    if (!record.unwritten.empty())
        updater.view.ShowMessage(UnwrittenFilesMessage(record.unwritten));
    else
        DeleteFile(journalFile);
    if (record.restart && AskToRestart(updater))
        updater.processes.StopNow(record.unwritten.empty() ? 0 : FailedExitCode);
    // The next start tries the recording again; nothing is installed over it meanwhile.
    if (!record.unwritten.empty())
        EndRun(updater, FailedExitCode);
}
