#include "update/install/Installation.h"

#include "update/install/DeferredFiles.h"
#include "update/install/PackageExtraction.h"
#include "update/install/RollbackRun.h"
#include "update/install/UpdateRun.h"

#include "update/startup/PackageName.h"

bool KeepsRollbackCopies(const Installation& installation)
{
    return installation.run.running && !installation.updater.state.ReupdateMode
        && PackageNumber(installation.run.CurrentPackageName) == installation.updater.state.ServerList.count;
}

void AttachInstallation(Installation& installation)
{
    UpdaterModes& modes = installation.updater.modes;
    modes.updateRun = [&installation](Updater&) { UpdateRun(installation); };
    modes.rollbackMode = [&installation](Updater&) { RollbackMode(installation); };
    // Outside the update run (a revision, the updater's own archive) too, the files in use
    // wait for the next boot, and a package whose files cannot wait is not installed.
    modes.extractPackage = [&installation](Updater&, const std::filesystem::path& package, bool showProgress) {
        DeferredSlots before = DeferredSlotsOf(installation.run);
        PackageExtraction extraction = ExtractPackage(installation, package, showProgress);
        bool leftForBoot = LeaveDeferredFilesForBoot(installation, before);
        return extraction == PackageExtraction::Extracted && !leftForBoot ? PackageExtraction::Incomplete : extraction;
    };
    modes.finishRecording = [&installation](Updater&) { FinishRecording(installation); };
}
