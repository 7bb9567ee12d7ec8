#pragma once

#include "update/startup/Updater.h"

// The run modes of the command line, compared as a whole in any letter case; any other text
// is the normal mode.
enum class RunMode { Normal, Rollback, Reupdate, InfoUpdate, UpdateLocal };

RunMode RunModeOf(const std::string& commandLine);

// The load of the main window, which decides everything the updater does by itself: it
// returns with the main window shown and waiting for the user (or the information window
// open), or ends the process.
void Form_Load(Updater& updater);

// The source's server root: the source with every "/VentaroUpdate" removed, in any case.
std::string ServerRoot(const std::string& source);
