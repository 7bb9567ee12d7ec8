#pragma once

#include "update/startup/Updater.h"

#include <filesystem>
#include <vector>

// How a run that installed files ends, in the update run and in a revision pass alike.

// The question whether to restart now, asked when files wait for the next boot; on Yes the
// system is asked to restart, and the result is true.
bool AskToRestart(Updater& updater);

// The box of a run that could not write what records it: one line "Nu pot scrie 'FILE' !" for
// each such file, under the title "Eroare" with the error icon.
MessageBoxText UnwrittenFilesMessage(const std::vector<std::filesystem::path>& files);
