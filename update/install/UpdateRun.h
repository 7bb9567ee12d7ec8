#pragma once

#include "update/install/Installation.h"

// The click of Update: installs the offered updates one after the other, records the run and
// ends the program. An update whose package does not arrive or is not installed completely
// stops the run after "Eroare extractare !", and one whose files in use cannot be left for the
// next boot stops it too; what was installed before it is recorded, and it is offered again at
// the next start. A journal, list, history or store that cannot be written ends the run with
// the box naming it and FailedExitCode instead of "Update complet !"; a journal that cannot
// be written at the start ends it before anything is installed.
void UpdateRun(Installation& installation);

// Finishes, at a start, the recording of a run that was killed while it recorded, with the
// restart question when its files wait for the next boot. A recording that cannot be written
// ends the program with the box naming what was not written and FailedExitCode; its journal
// stays, for the next start to try again.
void FinishRecording(Installation& installation);
