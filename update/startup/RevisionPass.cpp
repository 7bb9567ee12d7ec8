#include "update/startup/RevisionPass.h"

#include "update/startup/PackageName.h"
#include "update/startup/UpdateRecord.h"

#include "platform/FileOps.h"
#include "platform/Wait.h"
#include "platform/WholeFile.h"

namespace {

const MessageBoxText RevisionQuestion = {"Ventaro Update", MessageIcon::Question, MessageButtons::YesNo,
                                         "Aveti update-uri disponibile . Doriti descarcarea lor ?"};

// The server record at a position; beyond the counted list an empty record of revision 1.
UpdateRecord ServerRecordAt(const UpdaterState& state, int position)
{
    return ParseUpdateRecord(position <= state.ServerList.count ? state.ServerList.At(position) : "");
}

// Fetches and installs one package; false when it was not installed.
bool Reinstall(Updater& updater, const RevisionPassSource& source, const std::string& package)
{
    if (!IsPlainPackageName(package, updater.state.PosAppName))
        return false;
    std::filesystem::path file = updater.InProgramFolder(package);
    DeleteFile(file);
    if (!FetchSourceFile(updater, source.files, package, file, SourceFileKind::Package)) {
        DeleteFile(file);
        return false;
    }
    PackageExtraction extraction = updater.modes.extractPackage(updater, file, source.showsProgress);
    DeleteFile(file);
    if (extraction == PackageExtraction::Failed) {
        updater.view.ShowMessage({"Eroare", MessageIcon::Error, MessageButtons::Ok, "Eroare extractare !"});
        StartPointOfSaleProgram(updater);
        updater.processes.StopNow();
    }
    return extraction == PackageExtraction::Extracted;
}

} // namespace

std::set<int> RevisionPass(Updater& updater, const RevisionPassSource& source)
{
    UpdaterState& state = updater.state;
    std::set<int> notReinstalled;
    int positions = state.LocalList.At(1) == DefaultLocalRecord ? 0 : state.LocalList.count;
    for (int i = 1; i <= positions; ++i) {
        UpdateRecord server = ServerRecordAt(state, i);
        if (RecordRevision(ParseUpdateRecord(state.LocalList.At(i))) >= RecordRevision(server))
            continue;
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
    if (!notReinstalled.empty()) {
        list.clear();
        for (int i = 1; i <= state.ServerList.count; ++i)
            list += (notReinstalled.contains(i) ? state.LocalList.At(i) : state.ServerList.At(i)) + "\r\n";
    }
    bool recorded = ReplaceFileAtomically(updater.InProgramFolder("localupdate.dat"), list);
    DeleteFile(updater.InProgramFolder("index.dat"));
    return recorded;
}

} // namespace

void ReinstallRevisedUpdates(Updater& updater, const RevisionPassSource& source)
{
    if (updater.state.AnyOffered)
        return;
    std::set<int> notReinstalled = RevisionPass(updater, source);
    if (updater.state.RevisionAccepted)
        RecordRevisionPass(updater, notReinstalled);
}

void StartPointOfSaleProgram(Updater& updater)
{
    const std::string& name = updater.state.PosAppName;
    std::filesystem::path program = updater.InProgramFolder(name);
    if (!name.empty() && FileExists(program) && !updater.processes.IsProcessRunning(name))
        updater.processes.StartProgram(program, WindowStyle::Normal);
}
