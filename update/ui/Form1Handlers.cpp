#include "update/ui/Form1Handlers.h"

#include "update/startup/RevisionPass.h"
#include "update/startup/SelectedUpdate.h"
#include "update/startup/UpdateRecord.h"
#include "update/startup/WindowGeometry.h"

#include "platform/FileOps.h"

namespace {

void DeleteFromProgramFolder(const Updater& updater, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        DeleteFile(updater.InProgramFolder(name));
}

void ShowListLine(Updater& updater, Element list, int line, const std::string& title)
{
    std::vector<std::string> lines = updater.view.ListLines(list);
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return;
    updater.view.ShowMessage({title, MessageIcon::Information, MessageButtons::Ok, lines[line]});
}

} // namespace

void Command1_Click(Updater& updater)
{
    updater.modes.updateRun(updater);
}

void Command2_Click(Updater& updater)
{
    DeleteFromProgramFolder(updater, {"index.dat", "update_new.zip", "updatever.dat"});
    StartPointOfSaleProgram(updater);
    updater.processes.StopNow();
}

void Form_Unload(Updater& updater)
{
    DeleteFromProgramFolder(updater, {"update_new.zip", "updatever.dat"});
}

void imgSettings_Click(Updater& updater)
{
    UpdaterView& view = updater.view;
    bool shown = view.IsVisible(Element::cntSettings);
    view.SetVisible(Element::cntSettings, !shown);
    view.SetText(Element::Label1, shown ? "Nr. Update:" : "Setari:");
    view.SetVisible(Element::Label2, shown);
}

void OpenDebugView(Updater& updater)
{
    updater.view.SetWindowSize(DebugViewWidth, DebugViewHeight);
    updater.view.SetVisible(Element::List1, true);
    updater.view.SetVisible(Element::Picture4, true);
}

void cmdCommand6_Click(Updater& updater)
{
    updater.view.SetVisible(Element::List1, false);
    updater.view.SetVisible(Element::Picture4, false);
    updater.view.SetWindowSize(WindowWidth, WindowHeight);
}

void cmdCommand3_Click(Updater& updater)
{
    updater.processes.StopNow();
}

void chkScrollList_Click(Updater& updater, bool ticked)
{
    updater.state.ScrollListOn = ticked;
}

void List1_DblClick(Updater& updater, int line)
{
    ShowListLine(updater, Element::List1, line, "Update");
}

void List2_DblClick(Updater& updater, int line)
{
    ShowListLine(updater, Element::List2, line, "Move Array");
}

void lblLink_Click(Updater& updater)
{
    int entry = updater.view.SelectedListEntry(Element::lstUpdate);
    if (entry < 0)
        return;
    UpdateRecord record = ParseUpdateRecord(updater.state.OfferedList.At(entry + 1));
    updater.view.ShellOpen(WithCommas(record.link));
}
