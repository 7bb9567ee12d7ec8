#pragma once

#include <string>

// What the main window's elements report, whatever draws them: the window turns its
// toolkit's events into these calls and leaves what they do to the logic (UpdaterEvents in
// the updater, a recorder in the tests of a window).
class Form1Events {
public:
    virtual ~Form1Events() = default;

    // Command1's click: the Update face, Enter as the first key, Alt+U.
    virtual void RunUpdate() = 0;
    // Command2's click: the Exit and close faces, Alt+I.
    virtual void ExitAction() = 0;
    virtual void SettingsClicked() = 0;
    // The selected entry of lstUpdate changed, by the mouse or the keys.
    virtual void SelectionChanged() = 0;
    virtual void LinkClicked() = 0;
    virtual void LocalUpdateTicked(bool ticked) = 0;
    virtual void MovedFilesTicked(bool ticked) = 0;
    virtual void ScrollListTicked(bool ticked) = 0;
    virtual void HideClicked() = 0;
    virtual void EndClicked() = 0;
    // A double click on a line (from 0) of List1 or List2.
    virtual void List1DoubleClicked(int line) = 0;
    virtual void List2DoubleClicked(int line) = 0;
    // The access word was typed.
    virtual void DebugViewOpened() = 0;
    // The system closes the window (the session ends); the caller then ends the program.
    virtual void SessionEnding() = 0;

    // The window was opened for the settings: moving over Exit leaves the Update face alone.
    virtual bool SettingsPanelMode() const = 0;
    // The folder the folder dialog opens at, given the user's home folder.
    virtual std::string FolderDialogStart(const std::string& homeFolder) const = 0;
    // The word that opens the debug view.
    virtual std::string AccessWord() const = 0;
};
