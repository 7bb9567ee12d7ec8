#pragma once

#include "update/startup/Updater.h"

#include <set>
#include <string>

// Offers, in server-list order, every server record numbered above the last counted local
// record that is not withdrawn, filling OfferedList and the list box lstUpdate.
void ChooseOfferedUpdates(UpdaterState& state, UpdaterView& view);

// The package names of the records the same rule offers.
std::set<std::string> OfferedPackages(const UpdateList& local, const UpdateList& server);

// The status line for the offered count: "2 update-uri disponibile ." or "1 update disponibil .".
std::string OfferedStatusText(int count);

// Reads "localupdate.dat" and the fetched "index.dat" into the state, making an empty server
// list when none arrived and the default local list when there is none yet.
void ReadUpdateLists(Updater& updater);

// With nothing in the list box the updater ends, after starting the point-of-sale program.
void EndWhenNothingOffered(Updater& updater);

// The status line, the progress, the caption and the first entry selected.
void PresentOfferedUpdates(Updater& updater);
