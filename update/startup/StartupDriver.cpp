#include "update/startup/StartupDriver.h"

#include "update/startup/DebugView.h"
#include "update/startup/LastLine.h"
#include "update/startup/OfferedUpdates.h"
#include "update/startup/RevisionPass.h"
#include "update/startup/RunJournal.h"
#include "update/startup/SelfUpdate.h"
#include "update/startup/SourceFiles.h"
#include "update/startup/UpdaterSettings.h"
#include "update/startup/WindowGeometry.h"

#include "platform/EventPump.h"
#include "platform/FileOps.h"
#include "platform/IniValue.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "platform/WholeFile.h"

namespace {

void Prepare(Updater& updater)
{
    UpdaterState& state = updater.state;
    state.SystemFolder = updater.systemFolder;
    updater.view.SetHeight(Element::Picture4, DebugPanelHeight);
    updater.view.SetWindowSize(WindowWidth, WindowHeight);
    state.RollbackNeedsRestart = false;
    state.AppFilesDeferred = false;
    state.SystemFilesDeferred = false;
    state.ReupdateMode = false;
    state.SettingsPanelMode = false;
    state.SourceIsFolder = false;
    state.ScrollListOn = true;
    state.ShowMovedFiles = false;
    updater.view.MakeColorKeyWindow();
    WriteDefaultSettings(updater);
    // The service the updater re-enables on its first system has no counterpart here.
}

// The last applied update is offered again from a copy of the local list without it.
void PrepareReupdate(Updater& updater)
{
    MessageAnswer answer = updater.view.ShowMessage(
        {"Update", MessageIcon::Question, MessageButtons::YesNo, "Atentie Ventaro se inchide !\r\nContinuati?"});
    if (answer != MessageAnswer::Yes) {
        updater.processes.KillProcess("update.exe");
        updater.processes.StopNow();
    }
    std::filesystem::path local = updater.InProgramFolder("localupdate.dat");
    CopyFileOver(local, updater.InProgramFolder("index.dat"));
    CopyFileOver(local, updater.InProgramFolder("localupdate.bak"));
    RemoveLastLine(local);
    updater.state.ReupdateMode = true;
}

// False when the source cannot be reached.
bool SourceReachable(Updater& updater)
{
    UpdaterState& state = updater.state;
    if (!IsWebSource(state.UpdateSource)) {
        if (!FolderExists(PathOfText(state.UpdateSource)))
            return false;
        state.SourceIsFolder = FileExists(PathOfText(state.UpdateSource) / "index.dat");
        return true;
    }
    std::filesystem::path probe = updater.InProgramFolder("CheckInternet.txt");
    DeleteFile(probe);
    PumpEvents();
    bool reached = FetchUrlToFile(ServerRoot(state.UpdateSource) + "/CheckInternet.txt", probe, state.Download);
    DeleteFile(probe);
    return reached;
}

void ShowSettingsPanel(Updater& updater)
{
    UpdaterView& view = updater.view;
    view.SetVisible(Element::Form1, true);
    view.SetText(Element::Label1, "Setari:");
    view.SetVisible(Element::Label2, false);
    view.SetVisible(Element::cntSettings, true);
    view.SetEnabled(Element::Command1, false);
    view.SetFace(Face::imgUpdate, FacePicture::i_dis);
    updater.state.SettingsPanelMode = true;
}

// Fetches the server list, unless the local list stands in for it or a killed run's list
// is installed again. That list came from the source too, so it is not taken while the key
// cannot be read.
void FetchServerList(Updater& updater, bool finishingKilledRun)
{
    UpdaterState& state = updater.state;
    std::filesystem::path index = updater.InProgramFolder("index.dat");
    if (finishingKilledRun && state.ReupdateMode) {
        // A re-update installs again from the till's own list, which no source signed.
        ReplaceFileAtomically(index, state.Trust.TrustsAnything() ? state.ServerListBytes : "");
    } else if (finishingKilledRun) {
        state.ServerListSignature
            = TakeKeptList(updater, state.ServerListBytes, state.ServerListSignature, index).signature;
    } else if (!state.ReupdateMode) {
        DeleteFile(index);
        state.ServerListSignature
            = FetchSourceFile(updater, CurrentSource(state), "index.dat", index, SourceFileKind::List).signature;
    }
}

// A run killed while it recorded is recorded now; one killed while it installed is returned,
// to be run again.
std::optional<RunJournal> TakeKilledRun(Updater& updater)
{
    std::filesystem::path file = RunJournalFile(updater.programFolder);
    std::optional<RunJournal> journal = ReadRunJournal(file);
    if (!journal || journal->stage == RunJournal::Stage::Installing)
        return journal;
    updater.modes.finishRecording(updater);
    return std::nullopt;
}

void OpenDebugListWhenLogged(Updater& updater)
{
    if (ReadIniValue("Update", "Log", AppIniPath(updater)) != "1")
        return;
    updater.view.SetWindowSize(WindowWidth, WindowHeight);
    updater.view.SetVisible(Element::List1, true);
    updater.view.SetVisible(Element::Picture4, true);
    updater.view.SetChecked(Element::chkArray, true);
    SetMovedFilesShown(updater, true);
}

} // namespace

RunMode RunModeOf(const std::string& commandLine)
{
    std::string mode = ToLowerAscii(commandLine);
    if (mode == "-rollback")
        return RunMode::Rollback;
    if (mode == "-reupdate")
        return RunMode::Reupdate;
    if (mode == "-infoupdate")
        return RunMode::InfoUpdate;
    if (mode == "-updatelocal")
        return RunMode::UpdateLocal;
    return RunMode::Normal;
}

std::string ServerRoot(const std::string& source)
{
    constexpr std::string_view Path = "/VentaroUpdate";
    std::string root;
    for (size_t at = 0; at < source.size();) {
        if (EqualsIgnoringCase(std::string_view(source).substr(at, Path.size()), Path)) {
            at += Path.size();
        } else {
            root += source[at++];
        }
    }
    return root;
}

void Form_Load(Updater& updater)
{
    UpdaterState& state = updater.state;
    UpdaterView& view = updater.view;
    Prepare(updater);
    std::optional<RunJournal> killedRun = TakeKilledRun(updater);

    RunMode mode = RunModeOf(updater.commandLine);
    bool finishingKilledRun = killedRun && mode != RunMode::Rollback && mode != RunMode::InfoUpdate;
    if (finishingKilledRun) {
        state.LocalFolder = killedRun->localFolder;
        state.ReupdateMode = killedRun->reupdate;
        state.ServerListBytes = killedRun->serverListBytes;
        state.ServerListSignature = killedRun->serverListSignature;
    }
    switch (mode) {
    case RunMode::Rollback:
        // An updater that outlived the end of every "update.exe" only hides its window.
        updater.modes.rollbackMode(updater);
        view.SetVisible(Element::Form1, false);
        return;
    case RunMode::InfoUpdate:
        updater.modes.showInformationWindow(updater);
        view.SetVisible(Element::Form1, false);
        return;
    case RunMode::Reupdate:
        if (!finishingKilledRun)
            PrepareReupdate(updater);
        break;
    case RunMode::Normal:
    case RunMode::UpdateLocal:
        break;
    }

    view.SetProgressRange(0, 100);
    // The firewall rule and the registration of zlib have no counterpart here.
    view.DisableX();
    view.SetVisible(Element::Form1, false);

    if (!ReadSourceSettings(updater))
        updater.processes.StopNow();
    AnnounceSourceTrust(updater);
    // A killed run from a local folder needs only that folder.
    bool fromLocalFolder = finishingKilledRun && !state.LocalFolder.empty();
    if (!fromLocalFolder && !SourceReachable(updater)) {
        if (mode != RunMode::UpdateLocal)
            updater.processes.StopNow();
        ShowSettingsPanel(updater);
        return;
    }

    view.SetVisible(Element::imgSettings, false);
    if (!finishingKilledRun)
        SelfUpdate(updater);

    FetchServerList(updater, finishingKilledRun);
    ReadUpdateLists(updater);
    ChooseOfferedUpdates(state, view);
    ReinstallRevisedUpdates(updater, {CurrentSource(state), true, true});
    // A killed run stays to be finished once its list can be trusted again.
    if (finishingKilledRun && state.Trust.TrustsAnything() && view.ListCount(Element::lstUpdate) == 0)
        DeleteFile(RunJournalFile(updater.programFolder));
    EndWhenNothingOffered(updater);
    view.SetVisible(Element::Form1, true);
    PresentOfferedUpdates(updater);
    if (state.ReupdateMode || finishingKilledRun) {
        updater.modes.updateRun(updater);
        return;
    }
    OpenDebugListWhenLogged(updater);
}
