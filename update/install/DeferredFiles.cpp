#include "update/install/DeferredFiles.h"

#include "update/startup/DebugView.h"

#include "platform/BootMoves.h"
#include "platform/BootRegistration.h"
#include "platform/FileOps.h"
#include "platform/PathText.h"

#include <algorithm>
#include <functional>

namespace {

std::string ReplacedAll(std::string text, const std::string& what, const std::string& with)
{
    if (what.empty())
        return text;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The files of one list from the slot on; the new version of each is where newFile says.
struct DeferredList {
    std::vector<std::string>& files;
    std::size_t since;
    std::function<std::string(const std::string&)> newFile;
    std::string valuePrefix;
};

// Drops the files from the slot on, with their new versions.
void DropFrom(DeferredList& list, std::size_t slot)
{
    for (std::size_t at = slot; at < list.files.size(); ++at)
        DeleteFile(PathOfText(list.newFile(list.files[at])));
    list.files.resize(std::min(slot, list.files.size()));
}

// Nothing when every file of the list was left for the boot; else the slot of the first that
// was not.
std::optional<std::size_t> LeaveListForBoot(Updater& updater, DeferredList& list)
{
    for (std::size_t slot = list.since; slot < list.files.size(); ++slot) {
        const std::string& target = list.files[slot];
        if (std::optional<std::string> why
            = LeaveForBoot(list.newFile(target), target, list.valuePrefix + std::to_string(slot + 1))) {
            ReportFault(updater, "Can't leave the file " + target + " for the next boot", *why);
            return slot;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> LeaveForBoot(const std::string& source, const std::string& target,
                                        const std::string& valueName)
{
    std::vector<PendingFileOperation> pending = ReadPendingFileOperations();
    const bool scheduled = std::any_of(pending.begin(), pending.end(), [&](const PendingFileOperation& operation) {
        return SameFileName(operation.source, source) && SameFileName(operation.target, target);
    });
    if (!scheduled && !ScheduleReplaceAtBoot(source, target))
        return "its move at the next boot could not be written to " + PendingOperationsPlace();
    if (!IsComponentPath(target))
        return std::nullopt;
    return ScheduleRegistrationAtBoot(target, valueName);
}

DeferredSlots DeferredSlotsOf(const UpdateRunState& run)
{
    return {run.DeferredAppFiles.size(), run.DeferredSystemFiles.size()};
}

bool LeaveDeferredFilesForBoot(Installation& installation, DeferredSlots since)
{
    Updater& updater = installation.updater;
    UpdaterState& state = updater.state;
    const std::string program = TextOfPath(updater.programFolder);
    // A system-folder file waits in the program folder, where it was extracted.
    DeferredList system{installation.run.DeferredSystemFiles, since.system,
                        [&](const std::string& target) { return ReplacedAll(target, state.SystemFolder, program) + "_temp"; },
                        "OrvexUpdateDll"};
    DeferredList app{installation.run.DeferredAppFiles, since.app,
                     [](const std::string& target) { return target + "_temp"; }, "VentaroUpdate"};
    bool left = true;
    if (std::optional<std::size_t> failed = LeaveListForBoot(updater, system)) {
        DropFrom(system, *failed);
        DropFrom(app, app.since);
        left = false;
    } else if (std::optional<std::size_t> failed = LeaveListForBoot(updater, app)) {
        DropFrom(app, *failed);
        left = false;
    }
    state.SystemFilesDeferred = !system.files.empty();
    state.AppFilesDeferred = !app.files.empty();
    return left;
}
