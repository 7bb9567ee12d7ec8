#include "update/startup/RevisionPass.h"

#include "update/startup/DebugView.h"
#include "update/startup/PackageName.h"
#include "update/startup/RunEnd.h"
#include "update/startup/UpdateRecord.h"

#include "platform/FileOps.h"
#include "platform/TextLines.h"
#include "platform/Wait.h"
#include "platform/WholeFile.h"

#include <algorithm>

namespace {

const MessageBoxText RevisionQuestion = {"Ventaro Update", MessageIcon::Question, MessageButtons::YesNo,
                                         "Aveti update-uri disponibile . Doriti descarcarea lor ?"};

// A revision is a number, or blank (revision 1); any other text raises nothing.
bool HasRevisionNumber(const UpdateRecord& record)
{
    std::string_view revision = TrimBlanks(record.revision);
    if (!revision.empty() && (revision[0] == '+' || revision[0] == '-'))
        revision.remove_prefix(1);
    return TrimBlanks(record.revision).empty() || (!revision.empty() && revision[0] >= '0' && revision[0] <= '9');
}

// Whether the server raised the revision of the local record at the position. A position the
// server list does not reach has nothing to compare with.
bool RevisionRaised(const UpdaterState& state, int position)
{
    if (position > state.ServerList.count)
        return false;
    UpdateRecord local = ParseUpdateRecord(state.LocalList.At(position));
    UpdateRecord server = ParseUpdateRecord(state.ServerList.At(position));
    return HasRevisionNumber(local) && HasRevisionNumber(server) && RecordRevision(local) < RecordRevision(server);
}

// Says which package was not re-installed and why, so that the question that comes back at
// every start has a trace.
bool NotReinstalled(Updater& updater, const std::string& package, const std::string& why)
{
    ReportFault(updater, package + ": " + why, "its raised revision was not re-installed");
    return false;
}

// Fetches and installs one package; false when it was not installed.
bool Reinstall(Updater& updater, const RevisionPassSource& source, const std::string& package)
{
    if (!IsPlainPackageName(package, updater.state.PosAppName))
        return NotReinstalled(updater, package, "not a plain file name");
    std::filesystem::path file = updater.InProgramFolder(package);
    DeleteFile(file);
    if (FetchOutcome fetched = FetchSourceFile(updater, source.files, package, file, SourceFileKind::Package); !fetched) {
        DeleteFile(file);
        return NotReinstalled(updater, package, fetched.reason);
    }
    PackageExtraction extraction = updater.modes.extractPackage(updater, file, source.showsProgress);
    DeleteFile(file);
    if (extraction == PackageExtraction::Failed) {
        updater.view.ShowMessage({"Eroare", MessageIcon::Error, MessageButtons::Ok, "Eroare extractare !"});
        StartPointOfSaleProgram(updater);
        updater.processes.StopNow();
    }
    if (extraction == PackageExtraction::NotOpened)
        return NotReinstalled(updater, package, "not an archive that opens");
    if (extraction == PackageExtraction::Incomplete)
        return NotReinstalled(updater, package, "not installed completely");
    return true;
}

} // namespace

std::set<int> RevisionPass(Updater& updater, const RevisionPassSource& source)
{
    UpdaterState& state = updater.state;
    std::set<int> notReinstalled;
    int positions = state.LocalList.At(1) == DefaultLocalRecord ? 0 : state.LocalList.count;
    for (int i = 1; i <= positions; ++i) {
        if (!RevisionRaised(state, i))
            continue;
        UpdateRecord server = ParseUpdateRecord(state.ServerList.At(i));
        if (!state.RevisionPromptShown) {
            state.RevisionPromptShown = true;
            if (updater.view.ShowMessage(RevisionQuestion) != MessageAnswer::Yes)
                updater.processes.StopNow();
            state.RevisionAccepted = true;
        }
        if (source.closesPointOfSale) {
            updater.processes.KillProcess(state.PosAppName);
            WaitSeconds(1);
        }
        if (!Reinstall(updater, source, server.package))
            notReinstalled.insert(i);
    }
    return notReinstalled;
}

namespace {

bool RecordRevisionPass(Updater& updater, const std::set<int>& notReinstalled)
{
    // The list as it arrived: a re-installed package may have written over "index.dat".
    const UpdaterState& state = updater.state;
    std::string list = state.ServerListBytes;
    // Local records the server list does not reach were never compared: they stay.
    if (!notReinstalled.empty() || state.LocalList.count > state.ServerList.count) {
        list.clear();
        for (int i = 1; i <= std::max(state.ServerList.count, state.LocalList.count); ++i) {
            bool local = notReinstalled.contains(i) || i > state.ServerList.count;
            list += (local ? state.LocalList.At(i) : state.ServerList.At(i)) + "\r\n";
        }
    }
    bool recorded = ReplaceFileAtomically(updater.InProgramFolder("localupdate.dat"), list);
    DeleteFile(updater.InProgramFolder("index.dat"));
    return recorded;
}

} // namespace

void ReinstallRevisedUpdates(Updater& updater, const RevisionPassSource& source)
{
    UpdaterState& state = updater.state;
    if (state.AnyOffered)
        return;
    std::set<int> notReinstalled = RevisionPass(updater, source);
    if (!state.RevisionAccepted)
        return;
    bool recorded = RecordRevisionPass(updater, notReinstalled);
    if (!recorded)
        updater.view.ShowMessage(UnwrittenFilesMessage({updater.InProgramFolder("localupdate.dat")}));
    int exitCode = recorded ? 0 : FailedExitCode;
    if ((state.AppFilesDeferred || state.SystemFilesDeferred) && AskToRestart(updater))
        updater.processes.StopNow(exitCode);
    if (!recorded) {
        StartPointOfSaleProgram(updater);
        updater.processes.StopNow(exitCode);
    }
}

void StartPointOfSaleProgram(Updater& updater)
{
    const std::string& name = updater.state.PosAppName;
    std::filesystem::path program = updater.InProgramFolder(name);
    if (!name.empty() && FileExists(program) && !updater.processes.IsProcessRunning(name))
        updater.processes.StartProgram(program, WindowStyle::Normal);
}
