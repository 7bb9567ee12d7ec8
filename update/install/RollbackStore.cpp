#include "update/install/RollbackStore.h"

#include "platform/FileOps.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "platform/WholeFile.h"

namespace fs = std::filesystem;

namespace {

fs::path StagingFolder(const fs::path& root)
{
    return root / "tmpRollBack.new";
}

fs::path AddedFolder(const fs::path& root)
{
    return root / "tmpRollBack.added";
}

// The number of the update the gathered copies are for; no copy takes this name, since no
// member goes under "tmpRollBack".
fs::path GatheredForFile(const fs::path& root)
{
    return StagingFolder(root) / "tmpRollBack";
}

bool ListsPath(const std::string& indexText, const std::string& path)
{
    for (const TextLine& line : SplitLines(indexText))
        if (SameFileName(line.text, path))
            return true;
    return false;
}

} // namespace

fs::path RollbackStoreFolder(const fs::path& root)
{
    return root / "tmpRollBack";
}

fs::path RollbackIndexFile(const fs::path& root)
{
    return RollbackStoreFolder(root) / "tmpRollBackIndex.log";
}

Gathering StartGatheringCopies(const fs::path& root, std::int64_t newestUpdate)
{
    if (root.empty())
        return Gathering::Fresh;
    std::string number = std::to_string(newestUpdate);
    if (ReadWholeFile(GatheredForFile(root)) == number)
        return Gathering::Kept;
    std::error_code ignored;
    fs::remove_all(StagingFolder(root), ignored);
    fs::remove_all(AddedFolder(root), ignored);
    fs::create_directories(StagingFolder(root), ignored);
    return WriteNewFile(GatheredForFile(root), number) ? Gathering::Failed : Gathering::Fresh;
}

bool BackupForRollback(const fs::path& root, const std::string& name, std::string& indexText)
{
    std::error_code ignored;
    fs::path copy = StagingFolder(root) / PathOfText(name);
    fs::create_directories(copy.parent_path(), ignored);
    // The old file is never written again (a new one is renamed over it), so a second name for
    // it is as good as a copy.
    if (!FileExists(copy) && !LinkOrCopyFile(root / PathOfText(name), copy))
        return false;
    std::string listed = TextOfPath(RollbackStoreFolder(root) / PathOfText(name));
    if (!ListsPath(indexText, listed))
        indexText += (indexText.empty() ? "" : "\r\n") + listed;
    return true;
}

bool HasGatheredCopy(const fs::path& root, const std::string& name)
{
    return FileExists(StagingFolder(root) / PathOfText(name));
}

void NoteAddedFile(const fs::path& root, const std::string& name)
{
    fs::path note = AddedFolder(root) / PathOfText(name);
    std::error_code ignored;
    fs::create_directories(note.parent_path(), ignored);
    // Empty, so it cannot be written in part; a killed run leaves it whole or not at all.
    WriteNewFile(note, "");
}

bool WasAddedInRun(const fs::path& root, const std::string& name)
{
    return FileExists(AddedFolder(root) / PathOfText(name));
}

bool CommitRollbackStore(const fs::path& root, const std::string& indexText)
{
    if (root.empty())
        return true;
    fs::path staging = StagingFolder(root);
    std::error_code error;
    fs::remove_all(AddedFolder(root), error);
    if (indexText.empty()) {
        // Copies of an abandoned run are of no use to anyone.
        fs::remove_all(staging, error);
        return true;
    }
    if (!FolderExists(staging))
        return true;
    if (!ReplaceFileAtomically(staging / "tmpRollBackIndex.log", indexText + "\r\n"))
        return false;
    DeleteFile(GatheredForFile(root));
    fs::remove_all(RollbackStoreFolder(root), error);
    fs::rename(staging, RollbackStoreFolder(root), error);
    return !error;
}

bool IsInRollbackStore(const std::string& name)
{
    // "./tmpRollBack/x", "tmpRollBack\x" and "TMPROLLBACK/x" all name the store on the system
    // the updater was made for.
    std::string first;
    for (size_t at = 0; at <= name.size();) {
        size_t end = std::min(name.find_first_of("/\\", at), name.size());
        first = name.substr(at, end - at);
        if (!first.empty() && first != ".")
            break;
        at = end + 1;
    }
    return EqualsIgnoringCase(first, "tmpRollBack") || EqualsIgnoringCase(first, "tmpRollBack.new")
        || EqualsIgnoringCase(first, "tmpRollBack.added");
}
