#pragma once

#include "update/install/Installation.h"

// The click of Update: installs the offered updates one after the other, records the run and
// ends the program. An update whose package does not arrive or is not installed completely
// stops the run after "Eroare extractare !"; what was installed before it is recorded, and it
// is offered again at the next start.
void UpdateRun(Installation& installation);

// Finishes, at a start, the recording of a run that was killed while it recorded.
void FinishRecording(Installation& installation);
