#include "update/install/RollbackRun.h"

#include "update/install/LoggedRegistration.h"
#include "update/install/MemberName.h"
#include "update/install/RollbackStore.h"

#include "update/startup/LastLine.h"

#include "platform/BootMoves.h"
#include "platform/EventPump.h"
#include "platform/FileOps.h"
#include "platform/RegistryEditor.h"
#include "platform/TextLines.h"
#include "platform/Wait.h"
#include "platform/WholeFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int PutBackAttempts = 400;
constexpr int AttemptMilliseconds = 10;
constexpr std::string_view RunOnceKey = "software\\microsoft\\windows\\currentversion\\runonce";
const std::string RollbackTitle = "Revenire la versiunea anterioara";

bool IsComponentPath(const std::string& path)
{
    std::string lower = ToLowerAscii(path);
    return lower.find(".ocx") != std::string::npos || lower.find(".dll") != std::string::npos;
}

// The path below the store that an index line names, or nothing for a line that is not a
// path inside the store.
std::optional<std::string> StoredName(const fs::path& root, const std::string& line)
{
    std::string store = RollbackStoreFolder(root).string() + "/";
    if (!line.starts_with(store))
        return std::nullopt;
    std::string name = line.substr(store.size());
    if (!StaysInFolder(RollbackStoreFolder(root).string(), name) || IsInRollbackStore(name))
        return std::nullopt;
    return name;
}

// Copies it back over the target, trying for four seconds while the target is in use.
bool PutBack(const fs::path& copy, const fs::path& target)
{
    std::error_code ignored;
    fs::create_directories(target.parent_path(), ignored);
    for (int attempt = 1; attempt <= PutBackAttempts; ++attempt) {
        if (CopyFileOver(copy, target))
            return true;
        WaitMilliseconds(AttemptMilliseconds);
    }
    return false;
}

void PutBackAtBoot(Installation& installation, const fs::path& copy, const fs::path& target, int& deferredCount)
{
    installation.updater.state.RollbackNeedsRestart = true;
    ++deferredCount;
    ScheduleReplaceAtBoot(copy.string(), target.string());
    if (!IsComponentPath(target.string()))
        return;
    RegistryEditor registry;
    registry.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnceKey);
    registry.WriteRegistryValue("VentaroUpdate" + std::to_string(deferredCount),
                                "RegSvr32.exe /s \"" + target.string() + "\"", RegSz);
    registry.CloseRegistryKey();
}

void EndEveryUpdater(Installation& installation)
{
    installation.updater.processes.KillProcess("update.exe");
}

} // namespace

void RollbackRun(Installation& installation, const fs::path& root, int& deferredCount)
{
    installation.updater.processes.KillProcess("Ventaro.exe");
    fs::path index = RollbackIndexFile(root);
    for (const TextLine& line : SplitLines(ReadWholeFile(index).value_or(""))) {
        PumpEvents();
        std::optional<std::string> name = StoredName(root, std::string(TrimBlanks(line.text)));
        if (!name)
            continue;
        fs::path copy = RollbackStoreFolder(root) / *name;
        fs::path target = root / *name;
        if (!FileExists(copy))
            continue;
        if (!PutBack(copy, target)) {
            PutBackAtBoot(installation, copy, target, deferredCount);
        } else if (IsComponentPath(target.string())) {
            RegisterComponentLogged(installation.updater, target, *name);
        }
    }
    DeleteFile(index);
}

void RollbackMode(Installation& installation)
{
    Updater& updater = installation.updater;
    UpdaterView& view = updater.view;
    fs::path system = updater.state.SystemFolder;
    bool programIndex = FileExists(RollbackIndexFile(updater.programFolder));
    bool systemIndex = !system.empty() && FileExists(RollbackIndexFile(system));
    if (!programIndex && !systemIndex) {
        view.ShowMessage({"Eroare", MessageIcon::Error, MessageButtons::Ok,
                          "Nu se poate face revenire la versiunea anterioara !"});
        EndEveryUpdater(installation);
        return;
    }
    MessageAnswer answer = view.ShowMessage(
        {RollbackTitle, MessageIcon::Question, MessageButtons::YesNo, "Atentie Ventaro se inchide !\r\nContinuati?"});
    if (answer != MessageAnswer::Yes) {
        EndEveryUpdater(installation);
        return;
    }

    int deferredCount = 0;
    if (programIndex)
        RollbackRun(installation, updater.programFolder, deferredCount);
    if (systemIndex)
        RollbackRun(installation, system, deferredCount);

    fs::path local = updater.InProgramFolder("localupdate.dat");
    std::error_code error;
    // 13 bytes are the local list of nothing installed, which has nothing to take back.
    if (FileExists(local) && fs::file_size(local, error) != 13) {
        RemoveLastLine(updater.InProgramFolder("localupdate.log"));
        RemoveLastLine(local);
    }

    if (updater.state.RollbackNeedsRestart) {
        if (view.ShowMessage({RollbackTitle, MessageIcon::Question, MessageButtons::YesNo,
                              "Pentru a finaliza revenirea la versiunea anterioara este necesara restartarea "
                              "sistemului !\r\nRestartati?"})
            == MessageAnswer::Yes)
            updater.processes.RestartSystem();
        EndEveryUpdater(installation);
        return;
    }
    view.ShowMessage({RollbackTitle, MessageIcon::Information, MessageButtons::Ok,
                      "Revenirea la versiunea anterioara finalizata!"});
    updater.processes.StartProgram(updater.InProgramFolder("Ventaro.exe"), WindowStyle::Normal);
    EndEveryUpdater(installation);
}
