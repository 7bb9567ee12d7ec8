#pragma once

#include "update/install/Installation.h"

#include <filesystem>
#include <string>
#include <vector>

// Puts back every copy a store's index lists over the file it was taken from, registering
// components again; a file that stays in use for four seconds is put back at the next boot
// instead, with its registration counted by deferredCount (one count for a whole rollback).
// Index lines are whole paths, used only when they lie inside the store; a copy that is
// missing is passed over and its file kept. The index is deleted; the copies stay. Returns
// the files that were not put back (their copy missing, or neither put back nor left for the
// boot), and the index when it could not be read.
std::vector<std::string> RollbackRun(Installation& installation, const std::filesystem::path& root, int& deferredCount);

// The rollback mode of the command line: after the user agrees, both stores are put back,
// the history and the local list lose their last line, and the program ends. When a file
// was not put back (or a list not trimmed), the last box names them, and the program ends
// with FailedExitCode.
void RollbackMode(Installation& installation);
