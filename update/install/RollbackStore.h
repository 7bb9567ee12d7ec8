#pragma once

#include <filesystem>
#include <string>

// The copies of the files an update run replaced, kept under each root folder (the program
// folder and the system folder) as R/tmpRollBack, mirroring the tree below R, with the index
// R/tmpRollBack/tmpRollBackIndex.log of their full paths, one per line. A run gathers its
// copies in R/tmpRollBack.new and swaps them in when it records, so that a run killed half way
// neither loses the copies of the run before it nor, when it is finished by the next start,
// copies the files it had already replaced.

std::filesystem::path RollbackStoreFolder(const std::filesystem::path& root);
std::filesystem::path RollbackIndexFile(const std::filesystem::path& root);

// Keeps a copy of root/name before it is replaced, and adds the copy's path (as it will stand
// in the store) to the index text. The first copy of a run clears what an earlier run left
// unrecorded, unless this run finishes that one: a path copied by it keeps that first copy.
void BackupForRollback(const std::filesystem::path& root, const std::string& name, std::string& indexText,
                       bool finishingEarlierRun);

// Makes the gathered copies and their index the store; without copies the store stays as it
// was. Nothing to do when it was done already; false when the store could not be written.
bool CommitRollbackStore(const std::filesystem::path& root, const std::string& indexText);

// True for a member name that would be written into a store.
bool IsInRollbackStore(const std::string& name);
