#pragma once

#include "update/startup/Updater.h"

// The updater keeps itself current before anything else. Started as "Update_New.exe" it first
// takes over the name "update.exe" from the old updater, which it waits for. Then it compares
// the version of "update.exe" with the source's "updatever.dat"; when a newer one is
// published it fetches "update_new.zip", and starts the "Update_New.exe" it brings when that
// is really newer than itself, and ends. Returns when the discovery is to go on.
void SelfUpdate(Updater& updater);

// True for a dotted version of four numbers.
bool IsFourPartVersion(std::string_view version);
