#include "update/install/RollbackStore.h"

#include "platform/FileOps.h"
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

bool ListsPath(const std::string& indexText, const std::string& path)
{
    for (const TextLine& line : SplitLines(indexText))
        if (line.text == path)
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

void StartGatheringCopies(const fs::path& root)
{
    if (root.empty())
        return;
    std::error_code ignored;
    fs::remove_all(StagingFolder(root), ignored);
    fs::remove_all(AddedFolder(root), ignored);
}

bool CopiesLeftGathered(const fs::path& root)
{
    return !root.empty() && (FolderExists(StagingFolder(root)) || FolderExists(AddedFolder(root)));
}

void BackupForRollback(const fs::path& root, const std::string& name, std::string& indexText)
{
    std::error_code ignored;
    fs::path copy = StagingFolder(root) / name;
    fs::create_directories(copy.parent_path(), ignored);
    // The old file is never written again (a new one is renamed over it), so a second name for
    // it is as good as a copy.
    if (!FileExists(copy))
        LinkOrCopyFile(root / name, copy);
    std::string listed = (RollbackStoreFolder(root) / name).string();
    if (!ListsPath(indexText, listed))
        indexText += (indexText.empty() ? "" : "\r\n") + listed;
}

bool HasGatheredCopy(const fs::path& root, const std::string& name)
{
    return FileExists(StagingFolder(root) / name);
}

void NoteAddedFile(const fs::path& root, const std::string& name)
{
    fs::path note = AddedFolder(root) / name;
    std::error_code ignored;
    fs::create_directories(note.parent_path(), ignored);
    // Empty, so it cannot be written in part; a killed run leaves it whole or not at all.
    WriteNewFile(note, "");
}

bool WasAddedInRun(const fs::path& root, const std::string& name)
{
    return FileExists(AddedFolder(root) / name);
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
    fs::remove_all(RollbackStoreFolder(root), error);
    fs::rename(staging, RollbackStoreFolder(root), error);
    return !error;
}

bool IsInRollbackStore(const std::string& name)
{
    std::string first = name.substr(0, name.find('/'));
    return EqualsIgnoringCase(first, "tmpRollBack") || EqualsIgnoringCase(first, "tmpRollBack.new")
        || EqualsIgnoringCase(first, "tmpRollBack.added");
}
