#include "boot/BootActions.h"

#include "platform/BootMoves.h"
#include "platform/Components.h"
#include "platform/FileOps.h"
#include "platform/RegistryStore.h"
#include "platform/TextLines.h"
#include "platform/TrustedPath.h"

#include <vector>

namespace {

// Takes a word up to the next blank, and the blanks after it.
std::string_view TakeWord(std::string_view& text)
{
    size_t blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(blank));
    return word;
}

bool CarryOut(const PendingFileOperation& operation)
{
    if (operation.target.empty())
        return DeleteFile(operation.source) || (!FileExists(operation.source) && !FolderExists(operation.source));
    return MoveFileOver(operation.source, operation.target);
}

std::string Action(const PendingFileOperation& operation)
{
    return operation.target.empty() ? "delete " + operation.source
                                    : "move " + operation.source + " onto " + operation.target;
}

// Done as the superuser, an operation on a path that others may change could be turned onto
// other files, and a library they may change would run with its rights. Any other user does
// only what it may do anyway (the packaged boot runs as a user of the till's group).
PathTrust TrustNeeded(const std::string& path)
{
    return RunsAsSuperuser() ? TrustOfPath(path) : PathTrust{true, ""};
}

// The first path of the operation that cannot be trusted, and why.
PathTrust TrustOfOperation(const PendingFileOperation& operation)
{
    PathTrust trust = TrustNeeded(operation.source);
    if (trust.trusted && !operation.target.empty())
        trust = TrustNeeded(operation.target);
    return trust;
}

// A replacement is the target's deletion and then the move onto it; when that move will
// not be done, the old file is kept rather than leaving nothing in its place. Why the
// deletion at that index is not done; empty for any other operation.
std::string WhyKeepTheOld(const std::vector<PendingFileOperation>& operations, size_t index)
{
    const PendingFileOperation& operation = operations[index];
    if (index + 1 == operations.size() || !operation.target.empty() || operations[index + 1].target != operation.source)
        return "";
    const std::string& replacement = operations[index + 1].source;
    if (!FileExists(replacement))
        return "its replacement " + replacement + " is missing";
    if (!TrustOfOperation(operations[index + 1]).trusted)
        return "its replacement " + replacement + " may be changed by other users";
    return "";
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

std::optional<std::string> RegistrationPath(std::string_view command)
{
    std::string_view rest = TrimBlanks(command);
    if (!EqualsIgnoringCase(TakeWord(rest), "RegSvr32.exe") || !EqualsIgnoringCase(TakeWord(rest), "/s"))
        return std::nullopt;
    if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"')
        return std::nullopt;
    std::string_view path = rest.substr(1, rest.size() - 2);
    if (path.front() != '/' || path.find_first_of(std::string_view("\"\0\r\n", 4)) != std::string_view::npos)
        return std::nullopt;
    return std::string(path);
}

bool CarryOutPendingFileOperations(std::ostream& report, std::ostream& errors)
{
    std::vector<PendingFileOperation> operations = ReadPendingFileOperations();
    bool allDone = true;
    for (size_t i = 0; i < operations.size(); ++i) {
        const PendingFileOperation& operation = operations[i];
        if (PathTrust trust = TrustOfOperation(operation); !trust.trusted) {
            errors << "did not " << Action(operation) << ": it may be changed by other users (" << trust.reason
                   << ")\n";
            allDone = false;
            continue;
        }
        if (std::string why = WhyKeepTheOld(operations, i); !why.empty()) {
            errors << "kept " << operation.source << ": " << why << "\n";
            allDone = false;
            continue;
        }
        bool done = CarryOut(operation);
        allDone = allDone && done;
        if (!done)
            errors << "could not " << Action(operation) << "\n";
        else if (operation.target.empty())
            report << "deleted " << operation.source << "\n";
        else
            report << "moved " << operation.source << " onto " << operation.target << "\n";
    }
    if (!operations.empty() && !RemovePendingFileOperations(operations)) {
        errors << "could not remove the pending file operations from the registry store in "
               << RegistryFolder().string() << "\n";
        allDone = false;
    }
    return allDone;
}

bool CarryOutRunOnce(std::ostream& report, std::ostream& errors)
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
        if (PathTrust trust = TrustNeeded(*library); !trust.trusted) {
            errors << "did not register " << *library << ": it may be changed by other users (" << trust.reason
                   << ")\n";
            allDone = false;
        } else if (RegisterComponent(*library) == 1) {
            report << "registered " << *library << "\n";
        } else {
            errors << "could not register " << *library << ": no loadable library with DllRegisterServer\n";
            allDone = false;
        }
    }
    return allDone;
}
