#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The copies of the files an update run replaced, kept under each root folder (the program
// folder and the system folder) as R/tmpRollBack, mirroring the tree below R, with the index
// R/tmpRollBack/tmpRollBackIndex.log of their full paths, one per line. A run gathers its
// copies in R/tmpRollBack.new, and notes the files it added in R/tmpRollBack.added, and swaps
// the copies in when it records: so a run killed half way loses nothing of the store before
// it, and the run that finishes it next time neither copies the files it had replaced already
// nor takes the files it had added for old ones. The copies gathered are for one update, the
// newest of the list installed from, whose number is kept among them: a run whose newest
// update is another starts afresh.

std::filesystem::path RollbackStoreFolder(const std::filesystem::path& root);
std::filesystem::path RollbackIndexFile(const std::filesystem::path& root);

// How a run begins to gather the copies of the newest update, numbered by the list's count.
enum class Gathering {
    Fresh, // nothing was gathered for that update: the run starts with nothing
    Kept,  // a run that was killed or failed inside that update gathered copies, kept for this one
    Failed // the gathering could not be begun: nothing may be replaced
};

Gathering StartGatheringCopies(const std::filesystem::path& root, std::int64_t newestUpdate);

// Keeps a copy of root/name before it is replaced, unless one was gathered already (the first
// copy is the old file), and adds the copy's path (as it will stand in the store) to the
// index text. False, the index text unchanged, when no copy could be kept.
bool BackupForRollback(const std::filesystem::path& root, const std::string& name, std::string& indexText);

// True when this run, or the killed run it finishes, has gathered a copy of root/name.
bool HasGatheredCopy(const std::filesystem::path& root, const std::string& name);

// Notes, before it is put in place, that root/name is new; and tells whether it was.
void NoteAddedFile(const std::filesystem::path& root, const std::string& name);
bool WasAddedInRun(const std::filesystem::path& root, const std::string& name);

// Makes the gathered copies and their index the store; without copies the store stays as it
// was. Nothing to do when it was done already; false when the store could not be written.
bool CommitRollbackStore(const std::filesystem::path& root, const std::string& indexText);

// True for a member name that would be written into a store.
bool IsInRollbackStore(const std::string& name);
