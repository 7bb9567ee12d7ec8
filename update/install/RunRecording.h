#pragma once

#include "update/startup/RunJournal.h"
#include "update/startup/Updater.h"

#include <filesystem>
#include <functional>
#include <vector>

// What the recording of a run came to: whether files wait for the next boot (the run left
// them for it as it installed), and the files that could not be written.
struct RunRecord {
    bool restart = false;
    std::vector<std::filesystem::path> unwritten;
};

// Records an update run from its journal: the local list (and what is kept of the downloads
// of packages it no longer offers is forgotten), then (after the given step, which the live
// run uses for its debug log and status lines) the history and the rollback stores. A run that
// records an update and keeps no copies of its own retires the rollback indexes of earlier
// runs, so that a rollback never puts back an older run's files. Every step can be done again
// with the same result.
RunRecord RecordRun(Updater& updater, const RunJournal& journal, const std::function<void()>& afterLocalList);
