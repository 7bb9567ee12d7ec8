#pragma once

#include "update/startup/Updater.h"

#include <string>

// The lists store "^" where a comma is meant, since their reader ends an item at a comma.
std::string WithCommas(std::string text);

// Selects the entry of lstUpdate (from 0; -1 selects none) and shows its details.
void SelectUpdate(Updater& updater, int entry);

// Shows the details and the information link of the offered update selected in lstUpdate;
// with nothing selected nothing changes.
void ShowSelectedUpdate(Updater& updater);
