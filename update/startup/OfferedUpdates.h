#pragma once

#include "update/startup/UpdaterState.h"
#include "update/startup/UpdaterView.h"

// Offers, in server-list order, every server record numbered above the last counted local
// record that is not withdrawn, filling OfferedList and the list box lstUpdate.
void ChooseOfferedUpdates(UpdaterState& state, UpdaterView& view);

// The status line for the offered count: "2 update-uri disponibile ." or "1 update disponibil .".
std::string OfferedStatusText(int count);
