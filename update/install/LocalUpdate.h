#pragma once

#include "update/install/Installation.h"

// The update from a local folder (a copy of the source on a stick or a share): the check box
// "Actualizare locala" lets the user choose the folder, whose list then fills the window as
// the driver fills it, and from which the update run takes its packages.

// The check box was ticked or unticked by the user.
void LocalUpdateChosen(Installation& installation, bool ticked);

// Reads the chosen folder's list and offers what it has, re-installing raised revisions when
// nothing is new; ends the program when there is nothing to install.
void LoadUpdateLocal(Installation& installation);
