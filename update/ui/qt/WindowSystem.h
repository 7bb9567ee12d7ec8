#pragma once

// Which window system the updater's windows use, chosen before the application is made: the
// one QT_QPA_PLATFORM names when it is set; else X11 where there is an X display (Wayland
// neither shapes a window nor lets it place itself), else Wayland, each falling back to
// windows nobody sees when it cannot be reached; with no display at all, those windows.
enum class WindowSystemChoice { Named, Display, None };

WindowSystemChoice ChooseWindowSystem();

// After the application was made: whether its windows can be seen.
bool WindowsCanBeSeen(WindowSystemChoice choice);
