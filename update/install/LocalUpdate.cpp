#include "update/install/LocalUpdate.h"

#include "update/startup/OfferedUpdates.h"
#include "update/startup/RevisionPass.h"
#include "update/startup/SourceFiles.h"
#include "update/startup/UpdaterSettings.h"

#include "platform/FileOps.h"
#include "platform/IniValue.h"
#include "platform/PathText.h"

namespace fs = std::filesystem;

namespace {

// With the list go the count under it and the details and link of its first update.
void WithdrawOffer(UpdaterView& view)
{
    view.ClearList(Element::lstUpdate);
    view.SetText(Element::statUp, "");
    view.SetText(Element::txtInfo, "");
    view.SetVisible(Element::Picture1, false);
}

} // namespace

void LocalUpdateChosen(Installation& installation, bool ticked)
{
    Updater& updater = installation.updater;
    UpdaterView& view = updater.view;
    UpdaterState& state = updater.state;
    view.SetWindowEnabled(false);
    std::string chosen = ticked ? view.BrowseForFolder("Selectati directorul:") : "";
    view.SetWindowEnabled(true);
    if (ticked && chosen.empty()) {
        // A choice the user cancelled changes nothing.
        view.SetChecked(Element::chkCheck1, false);
        return;
    }
    state.LocalFolder = chosen;
    if (ticked && !FileExists(PathOfText(state.LocalFolder) / "index.dat")) {
        view.ShowMessage({"Eroare", MessageIcon::Error, MessageButtons::Ok, "Nu gasesc 'index.dat' !"});
        state.LocalFolder.clear();
    }
    if (!state.LocalFolder.empty()) {
        if (state.SettingsPanelMode) {
            view.SetVisible(Element::cntSettings, false);
            view.SetText(Element::Label1, "Nr. Update:");
            view.SetVisible(Element::Label2, true);
        }
        LoadUpdateLocal(installation);
        view.SetFace(Face::imgUpdate, FacePicture::i_n);
        view.SetEnabled(Element::Command1, true);
    } else {
        view.SetChecked(Element::chkCheck1, false);
        view.SetEnabled(Element::Command1, false);
        view.SetFace(Face::imgUpdate, FacePicture::i_dis);
        WithdrawOffer(view);
    }
    // The folder as the file system names it: its names are case-sensitive.
    view.SetText(Element::lblPath, state.LocalFolder);
}

void LoadUpdateLocal(Installation& installation)
{
    Updater& updater = installation.updater;
    UpdaterView& view = updater.view;
    UpdaterState& state = updater.state;
    state.LocalList = {};
    state.ServerList = {};
    state.OfferedList = {};
    view.ClearList(Element::lstUpdate);
    view.SetProgressRange(0, 100);
    state.PosAppName = ReadIniValue("Application Name", "AppNameUpdate", AppIniPath(updater));

    fs::path index = updater.InProgramFolder("index.dat");
    DeleteFile(index);
    state.ServerListSignature
        = FetchSourceFile(updater, {state.LocalFolder, true}, "index.dat", index, SourceFileKind::List).signature;
    ReadUpdateLists(updater);
    ChooseOfferedUpdates(state, view);
    ReinstallRevisedUpdates(updater, {{state.LocalFolder, true}, false, false});
    EndWhenNothingOffered(updater);
    PresentOfferedUpdates(updater);
}
