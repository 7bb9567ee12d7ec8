#pragma once

#include "update/startup/Updater.h"

#include <string>

// The debug panel's lists and check boxes, shared by the driver, the installation and the
// main window's handlers.

// Adds a step line to the debug list List1, only while it is visible, and keeps the newest
// line in view when "Scroll List" is ticked.
void AddLogLine(Updater& updater, const std::string& line);

// Adds a line to List1 whether it is visible or not, so that the debug view shows it once
// it is opened; the same scrolling as AddLogLine.
void AddDebugLine(Updater& updater, const std::string& line);

// Says a fault in the debug list, whether it is visible or not, and why on stderr, where the
// debug list never goes.
void ReportFault(Updater& updater, const std::string& line, const std::string& reason);

// "Moved Files": the list of files left for the next boot is shown, and the panel grows to
// hold it.
void SetMovedFilesShown(Updater& updater, bool shown);
