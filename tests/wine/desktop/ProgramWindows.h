#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A Windows program of the build run in a folder of its own, and its windows driven from
// outside as a person drives them: clicks, typing and choices go to its controls as the
// messages they send, and what they show is read back.

class RunningProgram {
public:
    // Runs the program of the folder with the arguments (a command line); Started() tells.
    RunningProgram(const std::filesystem::path& program, const std::wstring& arguments);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return process_.hProcess != nullptr; }
    // The exit code once the program ended within the time, else nothing.
    std::optional<DWORD> WaitForExit(DWORD milliseconds);

private:
    PROCESS_INFORMATION process_{};
};

// The shown top-level window of that title, waiting up to ten seconds.
HWND WaitForWindow(const std::wstring& title);

// The window that the owner opened over itself (a dialog or box), once it shows.
HWND WaitForPopup(HWND owner);

// Until the window's thread has handled everything sent to it before.
void Settle(HWND window);

std::wstring TextOf(HWND window);
std::wstring ControlText(HWND dialog, int control);
bool Checked(HWND dialog, int control);
bool Enabled(HWND dialog, int control);

// A click of the button; it returns once the click has been handled.
void Click(HWND dialog, int control);
// A click of a button that opens a window of its own, which keeps the click from returning
// until it is closed: the click is handed over and this returns at once.
void ClickToOpen(HWND dialog, int control);
// Puts the text into the field, as typing it over what was there does.
void Type(HWND dialog, int control, const std::wstring& text);
// Chooses an entry of the list, as a click on it does.
void Choose(HWND dialog, int control, int entry);
std::vector<std::wstring> Entries(HWND dialog, int control);
LRESULT EntryData(HWND dialog, int control, int entry);
std::wstring ChosenEntry(HWND dialog, int control);

// Whether the window is centred on the work area of its monitor (to a pixel).
bool CentredOnWorkArea(HWND window);

// The open-file dialog the owner opened: types the path into it and accepts it.
void ChooseInFileDialog(HWND owner, const std::wstring& path);
