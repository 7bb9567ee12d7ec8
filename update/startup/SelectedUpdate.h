#pragma once

#include "update/startup/Updater.h"

// Selects the entry of lstUpdate (from 0; -1 selects none) and shows its details.
void SelectUpdate(Updater& updater, int entry);

// Shows the details and the information link of the offered update selected in lstUpdate;
// with nothing selected nothing changes. The lists store "^" where a comma is meant.
void ShowSelectedUpdate(Updater& updater);
