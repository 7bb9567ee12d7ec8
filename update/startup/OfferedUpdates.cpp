#include "update/startup/OfferedUpdates.h"

#include "update/startup/PackageName.h"
#include "update/startup/RevisionPass.h"
#include "update/startup/SelectedUpdate.h"
#include "update/startup/UpdateRecord.h"

#include "platform/FileOps.h"
#include "platform/WholeFile.h"

namespace {

// An empty local list has no last record: nothing installed yet, like the default record.
std::int64_t LastInstalledNumber(const UpdateList& local)
{
    return RecordNumber(ParseUpdateRecord(local.At(local.count)));
}

bool IsOffered(const UpdateRecord& record, std::int64_t lastInstalled)
{
    return lastInstalled < RecordNumber(record) && record.package != WithdrawnPackage;
}

} // namespace

void ChooseOfferedUpdates(UpdaterState& state, UpdaterView& view)
{
    state.OfferedList = {};
    state.OfferedServerPositions.clear();
    state.AnyOffered = false;
    state.RevisionPromptShown = false;
    state.RevisionAccepted = false;
    std::int64_t last = LastInstalledNumber(state.LocalList);
    for (int i = 1; i <= state.ServerList.count; ++i) {
        const std::string& text = state.ServerList.At(i);
        UpdateRecord record = ParseUpdateRecord(text);
        if (IsOffered(record, last)) {
            state.OfferedList.records.push_back(text);
            ++state.OfferedList.count;
            state.OfferedServerPositions.push_back(i);
            view.AddListLine(Element::lstUpdate, ShownPackageName(record.package));
            state.AnyOffered = true;
        }
    }
}

std::set<std::string> OfferedPackages(const UpdateList& local, const UpdateList& server)
{
    std::set<std::string> packages;
    std::int64_t last = LastInstalledNumber(local);
    for (int i = 1; i <= server.count; ++i)
        if (UpdateRecord record = ParseUpdateRecord(server.At(i)); IsOffered(record, last))
            packages.insert(record.package);
    return packages;
}

std::string OfferedStatusText(int count)
{
    return std::to_string(count) + (count == 1 ? " update disponibil ." : " update-uri disponibile .");
}

void ReadUpdateLists(Updater& updater)
{
    UpdaterState& state = updater.state;
    std::filesystem::path index = updater.InProgramFolder("index.dat");
    std::filesystem::path local = updater.InProgramFolder("localupdate.dat");
    if (!FileExists(index))
        ReplaceFileAtomically(index, "");
    if (!FileExists(local))
        ReplaceFileAtomically(local, DefaultLocalList);
    state.LocalList = ReadUpdateList(local);
    state.ServerListBytes = ReadWholeFile(index).value_or("");
    state.ServerList = ReadUpdateList(index);
}

void EndWhenNothingOffered(Updater& updater)
{
    if (updater.view.ListCount(Element::lstUpdate) > 0)
        return;
    DeleteFile(updater.InProgramFolder("index.dat"));
    StartPointOfSaleProgram(updater);
    updater.processes.StopNow();
}

void PresentOfferedUpdates(Updater& updater)
{
    UpdaterView& view = updater.view;
    view.SetText(Element::statUp, OfferedStatusText(view.ListCount(Element::lstUpdate)));
    view.SetProgressPosition(0);
    view.SetText(Element::UpdateCaption, "Update Ventaro");
    SelectUpdate(updater, 0);
}
