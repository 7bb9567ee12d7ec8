#pragma once

#include "update/ui/Form1Events.h"

struct Installation;

// The main window's events as the updater's handlers (Form1Handlers, the update from a local
// folder, the debug view) of one installation.
class UpdaterEvents : public Form1Events {
public:
    explicit UpdaterEvents(Installation& installation);

    void RunUpdate() override;
    void ExitAction() override;
    void SettingsClicked() override;
    void SelectionChanged() override;
    void LinkClicked() override;
    void LocalUpdateTicked(bool ticked) override;
    void MovedFilesTicked(bool ticked) override;
    void ScrollListTicked(bool ticked) override;
    void HideClicked() override;
    void EndClicked() override;
    void List1DoubleClicked(int line) override;
    void List2DoubleClicked(int line) override;
    void DebugViewOpened() override;
    void SessionEnding() override;
    bool SettingsPanelMode() const override;
    std::string FolderDialogStart(const std::string& homeFolder) const override;
    std::string AccessWord() const override;

private:
    Installation& installation_;
};
