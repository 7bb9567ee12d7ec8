#include "boot/BootActions.h"

#include "platform/BootMoves.h"
#include "platform/Components.h"
#include "platform/FileOps.h"
#include "platform/RegistryStore.h"
#include "platform/SpecialFolder.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// The first path of the operation that cannot be trusted, and why.
PathTrust TrustOfOperation(const PendingFileOperation& operation)
{
    PathTrust trust = TrustOfBootPath(operation.source);
    if (trust.trusted && !operation.target.empty())
        trust = TrustOfBootPath(operation.target);
    return trust;
}

// How one step ended: carried out, failed (it stays for the next boot), or dropped (no boot
// could carry it out).
enum class Outcome { Done, Failed, Dropped };

struct Step {
    Outcome outcome;
    std::string said;
};

std::string Action(const PendingFileOperation& operation)
{
    return operation.target.empty() ? "delete " + operation.source
                                    : "move " + operation.source + " onto " + operation.target;
}

Step Failed(const std::string& what)
{
    return {Outcome::Failed, what + "; left for the next boot"};
}

// A move or a deletion. The move of a replacement is the one step the replacement needs.
Step CarryOut(const PendingFileOperation& operation)
{
    if (PathTrust trust = TrustOfOperation(operation); !trust.trusted)
        return Failed("did not " + Action(operation) + ": it may be changed by other users (" + trust.reason + ")");
    std::error_code why;
    if (operation.target.empty()) {
        if (DeleteFile(operation.source, why) || (!FileExists(operation.source) && !FolderExists(operation.source)))
            return {Outcome::Done, "deleted " + operation.source};
    } else {
        if (!FileExists(operation.source))
            return {Outcome::Dropped, "could not " + Action(operation) + ": " + operation.source + " is missing"};
        if (MoveFileOver(operation.source, operation.target, why))
            return {Outcome::Done, "moved " + operation.source + " onto " + operation.target};
    }
    return Failed("could not " + Action(operation) + ": " + why.message());
}

// Whether the operation at the index deletes the target that the next one moves a file onto.
bool IsReplacement(const std::vector<PendingFileOperation>& operations, size_t index)
{
    return index + 1 < operations.size() && operations[index].target.empty()
        && operations[index + 1].target == operations[index].source;
}

Step Replace(const PendingFileOperation& move)
{
    if (!FileExists(move.source) && TrustOfOperation(move).trusted)
        return {Outcome::Dropped, "kept " + move.target + ": its replacement " + move.source + " is missing"};
    return CarryOut(move);
}

// Deletes the value if it still holds the command that was read; false when another
// process changed or took it meanwhile.
bool TakeRunOnceValue(const std::string& name, const RegistryValue& read)
{
    const std::string key = KeyPath(RegistryRoot::LocalMachine, RunOnceKey);
    return ChangeRegistry(RegistryRoot::LocalMachine, [&](RegistryFile& file) {
        return file.Value(key, name) == read && file.DeleteValue(key, name);
    });
}

std::string TextOf(const RegistryValue& value)
{
    std::string_view data = value.data;
    if (!data.empty() && data.back() == '\0')
        data.remove_suffix(1);
    return std::string(data);
}

} // namespace

std::vector<fs::path> BootFolders()
{
    const char* program = std::getenv("VENTARO_PROGRAM_DIR");
    return {program && *program ? program : "/opt/ventaro", GetSpecialFolderPath(SystemFolderId), RegistryFolder()};
}

// Done as the superuser, an operation on a path that others may change could be turned onto
// other files, and a library they may change would run with its rights. A user of the
// till's group has the group's rights only, which its members have too: what they may
// change is theirs to change, but nothing that anyone else may.
PathTrust TrustOfBootPath(const fs::path& path)
{
    return RunsAsSuperuser() ? TrustOfPath(path) : TrustOfPathForGroup(path, BootFolders());
}

PathTrust TrustOfStore()
{
    PathTrust trust = TrustOfBootPath(RegistryFolder());
    return trust.trusted ? TrustOfBootPath(RegistryStoreFile(RegistryRoot::LocalMachine)) : trust;
}

bool CarryOutPendingFileOperations(std::ostream& report, std::ostream& errors)
{
    std::vector<PendingFileOperation> operations = ReadPendingFileOperations();
    std::vector<PendingFileOperation> finished;
    bool allDone = true;
    for (size_t i = 0; i < operations.size();) {
        const bool replacement = IsReplacement(operations, i);
        const size_t count = replacement ? 2 : 1;
        Step step = replacement ? Replace(operations[i + 1]) : CarryOut(operations[i]);
        (step.outcome == Outcome::Done ? report : errors) << step.said << "\n";
        allDone = allDone && step.outcome == Outcome::Done;
        if (step.outcome != Outcome::Failed)
            finished.insert(finished.end(), operations.begin() + i, operations.begin() + i + count);
        i += count;
    }
    if (!finished.empty() && !RemovePendingFileOperations(finished)) {
        errors << "could not remove the pending file operations carried out from the registry store in "
               << RegistryFolder().string() << "\n";
        allDone = false;
    }
    return allDone;
}

bool CarryOutRunOnce(std::ostream& report, std::ostream& errors, std::chrono::seconds timeOut)
{
    const std::string key = KeyPath(RegistryRoot::LocalMachine, RunOnceKey);
    RegistrySnapshot snapshot = ReadRegistry(RegistryRoot::LocalMachine);
    if (snapshot.error != 0) {
        errors << "could not read the registry store in " << RegistryFolder().string() << "\n";
        return false;
    }
    bool allDone = true;
    for (const std::string& name : snapshot.file.ValueNames(key)) {
        RegistryValue value = *snapshot.file.Value(key, name);
        std::optional<std::string> library =
            value.type == RegSz || value.type == RegExpandSz ? RegistrationPath(TextOf(value)) : std::nullopt;
        if (!library) {
            report << "left alone RunOnce value \"" << name << "\": not a component registration\n";
            continue;
        }
        if (!TakeRunOnceValue(name, value)) {
            errors << "could not delete RunOnce value \"" << name << "\"; it was not carried out\n";
            allDone = false;
            continue;
        }
        if (PathTrust trust = TrustOfBootPath(*library); !trust.trusted) {
            errors << "did not register " << *library << ": it may be changed by other users (" << trust.reason
                   << ")\n";
            allDone = false;
            continue;
        }
        ComponentRegistration registration = RegisterComponentApart(*library, timeOut);
        if (registration.outcome == ComponentRegistration::Outcome::Registered) {
            report << "registered " << *library << "\n";
        } else {
            errors << "could not register " << *library << ": " << RegistrationFailure(registration);
            if (registration.outcome == ComponentRegistration::Outcome::TimedOut)
                errors << " after " << timeOut.count() << " s";
            errors << "\n";
            allDone = false;
        }
    }
    return allDone;
}
