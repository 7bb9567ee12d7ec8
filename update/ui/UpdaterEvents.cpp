#include "update/ui/UpdaterEvents.h"

#include "update/ui/AccessWord.h"
#include "update/ui/FolderDialogStart.h"
#include "update/ui/Form1Handlers.h"

#include "update/install/Installation.h"
#include "update/install/LocalUpdate.h"
#include "update/startup/DebugView.h"
#include "update/startup/SelectedUpdate.h"
#include "update/startup/UpdaterSettings.h"

UpdaterEvents::UpdaterEvents(Installation& installation)
    : installation_(installation)
{
}

void UpdaterEvents::RunUpdate()
{
    Command1_Click(installation_.updater);
}

void UpdaterEvents::ExitAction()
{
    Command2_Click(installation_.updater);
}

void UpdaterEvents::SettingsClicked()
{
    imgSettings_Click(installation_.updater);
}

void UpdaterEvents::SelectionChanged()
{
    ShowSelectedUpdate(installation_.updater);
}

void UpdaterEvents::LinkClicked()
{
    lblLink_Click(installation_.updater);
}

void UpdaterEvents::LocalUpdateTicked(bool ticked)
{
    LocalUpdateChosen(installation_, ticked);
}

void UpdaterEvents::MovedFilesTicked(bool ticked)
{
    SetMovedFilesShown(installation_.updater, ticked);
}

void UpdaterEvents::ScrollListTicked(bool ticked)
{
    chkScrollList_Click(installation_.updater, ticked);
}

void UpdaterEvents::HideClicked()
{
    cmdCommand6_Click(installation_.updater);
}

void UpdaterEvents::EndClicked()
{
    cmdCommand3_Click(installation_.updater);
}

void UpdaterEvents::List1DoubleClicked(int line)
{
    List1_DblClick(installation_.updater, line);
}

void UpdaterEvents::List2DoubleClicked(int line)
{
    List2_DblClick(installation_.updater, line);
}

void UpdaterEvents::DebugViewOpened()
{
    OpenDebugView(installation_.updater);
}

void UpdaterEvents::SessionEnding()
{
    Form_Unload(installation_.updater);
}

bool UpdaterEvents::SettingsPanelMode() const
{
    return installation_.updater.state.SettingsPanelMode;
}

std::string UpdaterEvents::FolderDialogStart(const std::string& homeFolder) const
{
    return ::FolderDialogStart(installation_.updater.state.LocalFolder, homeFolder);
}

std::string UpdaterEvents::AccessWord() const
{
    return ::AccessWord(AppIniPath(installation_.updater));
}
