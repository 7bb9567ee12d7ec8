#pragma once

#include <string>
#include <string_view>
#include <vector>

// File operations left for the next boot, kept as the system keeps them: the REG_MULTI_SZ
// value PendingFileRenameOperations under
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Session Manager, pairs of a source
// and a target, an empty target meaning that the source is deleted. Windows keeps its paths
// as "\??\C:\..." and a target to be replaced as "!\??\C:\..."; they are read back as
// the plain paths given.

// The key and the value, below HKEY_LOCAL_MACHINE.
constexpr std::string_view PendingOperationsKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr std::string_view PendingOperationsValue = "PendingFileRenameOperations";

struct PendingFileOperation {
    std::string source;
    std::string target;

    bool operator==(const PendingFileOperation&) const = default;
};

// Leaves the replacement of the target by the source for the next boot (POSIX: the deletion
// of the target and the move of the source onto it; Windows: MoveFileEx over the target).
// False when it could not be recorded.
bool ScheduleReplaceAtBoot(const std::string& source, const std::string& target);

std::vector<PendingFileOperation> ReadPendingFileOperations();

// Where the pending operations are kept, for messages: "the registry store in FOLDER" (POSIX),
// "the registry" (Windows).
std::string PendingOperationsPlace();

// POSIX only, for ventaro-boot (Windows carries the operations out itself): removes those
// operations from the front of the list; operations added since they were read stay.
// False when the store could not be written.
bool RemovePendingFileOperations(const std::vector<PendingFileOperation>& done);
