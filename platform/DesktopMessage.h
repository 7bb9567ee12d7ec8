#pragma once

#include <string_view>

// A message for the person at the workstation from code that links no window toolkit.
// The text always goes to the standard error stream; when a desktop is present a modal
// dialog with the icon shows it too, and the call returns when the dialog is closed: on
// Windows a message box, on Linux the desktop's dialog tool (zenity, found on PATH). A
// desktop that cannot be reached only makes the dialog fail.

// Whether windows can be shown. Linux: a desktop's display is named in the environment
// (DISPLAY or WAYLAND_DISPLAY). Windows: the program runs in a person's session, not as a
// service (its window station is one that is shown).
bool DesktopPresent();

enum class MessageIcon {
    Exclamation,
    Error,
};

enum class DesktopMessageShown {
    ErrorStreamOnly, // no desktop
    Dialog,          // the dialog was shown and closed
    DialogFailed,    // a desktop is present but its dialog tool could not be started
};

DesktopMessageShown ShowDesktopMessage(MessageIcon icon, std::string_view caption, std::string_view text);
