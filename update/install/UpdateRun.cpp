#include "update/install/UpdateRun.h"

#include "update/install/HistoryFile.h"
#include "update/install/PackageExtraction.h"
#include "update/install/RollbackStore.h"
#include "update/install/RunRecording.h"

#include "update/startup/DebugLog.h"
#include "update/startup/DebugView.h"
#include "update/startup/FileSize.h"
#include "update/startup/PackageName.h"
#include "update/startup/RevisionPass.h"
#include "update/startup/SelectedUpdate.h"
#include "update/startup/SourceFiles.h"
#include "update/startup/UpdateRecord.h"

#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/FileOps.h"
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
    installation.finishingEarlierRun = (killed && killed->stage == RunJournal::Stage::Installing)
        || CopiesLeftGathered(updater.programFolder) || CopiesLeftGathered(state.SystemFolder);
    if (!installation.finishingEarlierRun) {
        StartGatheringCopies(updater.programFolder);
        StartGatheringCopies(state.SystemFolder);
    }
    RunJournal journal = InstallingJournal(updater);
    WriteRunJournal(journalFile, journal);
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
        if (!InstallUpdate(installation, record.package)) {
            view.ShowMessage(ExtractionError);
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
    WriteRunJournal(journalFile, journal);

    bool restart = RecordRun(updater, journal, [&] {
        if (view.IsVisible(Element::List1))
            WriteDebugLog(view.ListLines(Element::List1), updater.InProgramFolder("UpdateDebugger.log"));
        if (!failed) {
            view.SetVisible(Element::statUp, true);
            view.SetText(Element::statUp, "Update complet !");
        }
        view.SetText(Element::lblStep, "");
        state.OfferedList = {};
        view.SetText(Element::UpdateCaption, "Update Ventaro");
    });
    DeleteFile(journalFile);
    run.PackageSizeText = "0";
    run.running = false;

    if (restart) {
        MessageAnswer answer = view.ShowMessage(
            {"Ventaro Update", MessageIcon::Question, MessageButtons::YesNo,
             "Pentru finalizarea actualizarii este necesara restartarea sistemului !\r\nRestartati?"});
        if (answer == MessageAnswer::Yes) {
            updater.processes.RestartSystem();
            updater.processes.StopNow();
        }
    } else if (!state.ReupdateMode && !failed) {
        view.SendWindowToBack();
        view.SetWindowEnabled(false);
        view.ShowTimedMessage({"Ventaro Update", MessageIcon::Information, MessageButtons::Ok, "Update complet !"}, 5000);
        view.SetWindowEnabled(true);
        view.BringWindowToFront();
    }
    StartPointOfSaleProgram(updater);
    updater.processes.StopNow();
}

void FinishRecording(Installation& installation)
{
    Updater& updater = installation.updater;
    fs::path journalFile = RunJournalFile(updater.programFolder);
    std::optional<RunJournal> journal = ReadRunJournal(journalFile);
    if (!journal || journal->stage != RunJournal::Stage::Recording)
        return;
    RecordRun(updater, *journal, [] {});
    DeleteFile(journalFile);
}
