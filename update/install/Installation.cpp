#include "update/install/Installation.h"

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
    modes.extractPackage = [&installation](Updater&, const std::filesystem::path& package, bool showProgress) {
        return ExtractPackage(installation, package, showProgress);
    };
    modes.finishRecording = [&installation](Updater&) { FinishRecording(installation); };
}
