#include "update/startup/DebugView.h"

#include "update/startup/WindowGeometry.h"

#include <iostream>

void AddLogLine(Updater& updater, const std::string& line)
{
    if (updater.view.IsVisible(Element::List1))
        AddDebugLine(updater, line);
}

void AddDebugLine(Updater& updater, const std::string& line)
{
    UpdaterView& view = updater.view;
    view.AddListLine(Element::List1, line);
    if (updater.state.ScrollListOn)
        view.SelectListEntry(Element::List1, view.ListCount(Element::List1) - 1);
}

void ReportFault(Updater& updater, const std::string& line, const std::string& reason)
{
    AddDebugLine(updater, line);
    std::cerr << "update.exe: " << line << " (" << reason << ")\n";
}

void SetMovedFilesShown(Updater& updater, bool shown)
{
    updater.state.ShowMovedFiles = shown;
    updater.view.SetHeight(Element::Picture4, shown ? DebugPanelTallHeight : DebugPanelHeight);
    updater.view.SetVisible(Element::List2, shown);
}
