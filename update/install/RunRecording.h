#pragma once

#include "update/startup/RunJournal.h"
#include "update/startup/Updater.h"

#include <functional>

// Records an update run from its journal: the local list (and what is kept of the downloads
// of packages it no longer offers is forgotten), then (after the given step, which the live
// run uses for its debug log and status lines) the history, the boot-time replacements with
// their registrations, and the rollback stores. Every step can be done again with the same
// result. True when a file waits for the next boot.
bool RecordRun(Updater& updater, const RunJournal& journal, const std::function<void()>& afterLocalList);
