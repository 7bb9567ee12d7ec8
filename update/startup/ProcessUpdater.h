#pragma once

#include "update/startup/Updater.h"

// The updater of this process, working through the view and the processes given: the folder
// and path of the running program, the system folder, and the arguments after the program's
// name joined with single blanks, as its modes read them.
Updater UpdaterOfThisProcess(int argc, char** argv, UpdaterView& view, ProcessControl& processes);
