#pragma once

#include "tillpost/ErrorCodes.h"
#include "tillpost/FileFilter.h"

#include <windows.h>

#include <optional>
#include <span>
#include <string>

// The boxes and the file choice the dialogs open.

// An information box owned by the window.
void ShowInformation(HWND owner, const std::string& caption, const std::string& text);

// The system's open-file dialog, explorer style and resizable, starting from the path and
// leaving the current folder as it was; the path chosen, or nothing when it was cancelled.
std::optional<std::string> ChooseFile(HWND owner, std::span<const FileFilter> filters, const std::string& start,
                                      bool mustExist);

// Error boxes without owner, brought to the foreground and kept on top.
class ErrorBoxDisplay : public ErrorDisplay {
public:
    void ShowError(const std::string& caption, const std::string& text) override;
};
