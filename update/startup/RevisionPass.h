#pragma once

#include "update/startup/SourceFiles.h"
#include "update/startup/Updater.h"

#include <set>

// How a revision pass takes its packages: from the update source, closing the point-of-sale
// program first and showing the extraction's progress, or from a local folder as they are.
struct RevisionPassSource {
    FileSource files;
    bool closesPointOfSale = true;
    bool showsProgress = true;
};

// Re-installs, in list order, each update whose server revision is above the local one at
// the same position, after one question (No ends the program); a position past the server
// list, or a revision that is not a number, raises nothing. Returns the positions whose
// package did not arrive, did not open or was not installed (each said in the debug list and
// on stderr): their local records stay as they were, so the revision is offered again. An
// extraction that fails ends the program after "Eroare extractare !", with the point-of-sale
// program started again.
std::set<int> RevisionPass(Updater& updater, const RevisionPassSource& source);

// When nothing is offered: the revision pass, and when it was accepted, "index.dat" as the
// local list, with the positions that were not re-installed, and those past the server list,
// keeping their local records. Files left for the next boot bring the restart question. A
// local list that cannot be written ends the program with its box and FailedExitCode, the
// point-of-sale program started again.
void ReinstallRevisedUpdates(Updater& updater, const RevisionPassSource& source);

// Starts the point-of-sale program when it is in the program folder and not running yet.
void StartPointOfSaleProgram(Updater& updater);
