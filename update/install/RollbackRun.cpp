#include "update/install/RollbackRun.h"

#include "update/install/DeferredFiles.h"
#include "update/install/LoggedRegistration.h"
#include "update/install/MemberName.h"
#include "update/install/RollbackStore.h"

#include "update/startup/DebugView.h"
#include "update/startup/LastLine.h"

#include "platform/BootRegistration.h"
#include "platform/EventPump.h"
#include "platform/FileOps.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "platform/Wait.h"
#include "platform/WholeFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int PutBackAttempts = 400;
constexpr int AttemptMilliseconds = 10;
const std::string RollbackTitle = "Revenire la versiunea anterioara";

// The path below the store that an index line names, or nothing for a line that is not a
// path inside the store. The store's folder is named as the system finds it, so on Windows
// in any letter case.
std::optional<std::string> StoredName(const fs::path& root, const std::string& line)
{
    const std::string folder = TextOfPath(RollbackStoreFolder(root));
    const std::string store = folder + TextPathSeparator;
    if (line.size() < store.size() || !SameFileName(std::string_view(line).substr(0, store.size()), store))
        return std::nullopt;
    std::string name = line.substr(store.size());
    if (!StaysInFolder(folder, name) || IsInRollbackStore(name))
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

// False when it could not be left for the boot either.
bool PutBackAtBoot(Installation& installation, const fs::path& copy, const fs::path& target, int& deferredCount)
{
    std::optional<std::string> why
        = LeaveForBoot(TextOfPath(copy), TextOfPath(target), "VentaroUpdate" + std::to_string(deferredCount + 1));
    if (why) {
        ReportFault(installation.updater, "Can't put back the file " + TextOfPath(target) + " at the next boot", *why);
        return false;
    }
    installation.updater.state.RollbackNeedsRestart = true;
    ++deferredCount;
    return true;
}

// Ends every updater: a rollback that did not put every file back tells it by its exit code.
void EndEveryUpdater(Installation& installation, const std::vector<std::string>& notPutBack = {})
{
    ProcessControl& processes = installation.updater.processes;
    if (notPutBack.empty()) {
        processes.KillProcess("update.exe");
        return;
    }
    processes.KillOtherProcesses("update.exe");
    processes.StopNow(FailedExitCode);
}

// The last box of a rollback that left files as they were.
MessageBoxText IncompleteMessage(const std::vector<std::string>& notPutBack)
{
    std::string text = "Revenire incompleta !\r\nNu au fost restaurate:";
    for (const std::string& file : notPutBack)
        text += "\r\n" + file;
    return {RollbackTitle, MessageIcon::Error, MessageButtons::Ok, text};
}

} // namespace

std::vector<std::string> RollbackRun(Installation& installation, const fs::path& root, int& deferredCount)
{
    installation.updater.processes.KillProcess("Ventaro.exe");
    fs::path index = RollbackIndexFile(root);
    std::optional<std::string> lines = ReadWholeFile(index);
    std::vector<std::string> notPutBack;
    if (!lines)
        notPutBack.push_back(TextOfPath(index));
    for (const TextLine& line : SplitLines(lines.value_or(""))) {
        PumpEvents();
        std::optional<std::string> name = StoredName(root, std::string(TrimBlanks(line.text)));
        if (!name)
            continue;
        fs::path copy = RollbackStoreFolder(root) / PathOfText(*name);
        fs::path target = root / PathOfText(*name);
        if (!FileExists(copy)) {
            notPutBack.push_back(TextOfPath(target));
        } else if (!PutBack(copy, target)) {
            if (!PutBackAtBoot(installation, copy, target, deferredCount))
                notPutBack.push_back(TextOfPath(target));
        } else if (IsComponentPath(TextOfPath(target))) {
            RegisterComponentLogged(installation.updater, target, *name);
        }
    }
    DeleteFile(index);
    return notPutBack;
}

void RollbackMode(Installation& installation)
{
    Updater& updater = installation.updater;
    UpdaterView& view = updater.view;
    fs::path system = PathOfText(updater.state.SystemFolder);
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
    std::vector<std::string> notPutBack;
    for (const auto& [present, root] : {std::pair{programIndex, updater.programFolder}, std::pair{systemIndex, system}}) {
        if (!present)
            continue;
        std::vector<std::string> left = RollbackRun(installation, root, deferredCount);
        notPutBack.insert(notPutBack.end(), left.begin(), left.end());
    }

    fs::path local = updater.InProgramFolder("localupdate.dat");
    std::error_code error;
    // 13 bytes are the local list of nothing installed, which has nothing to take back.
    if (FileExists(local) && fs::file_size(local, error) != 13) {
        for (const fs::path& list : {updater.InProgramFolder("localupdate.log"), local})
            if (!RemoveLastLine(list))
                notPutBack.push_back(TextOfPath(list));
    }

    if (updater.state.RollbackNeedsRestart) {
        bool restart = view.ShowMessage({RollbackTitle, MessageIcon::Question, MessageButtons::YesNo,
                                         "Pentru a finaliza revenirea la versiunea anterioara este necesara restartarea "
                                         "sistemului !\r\nRestartati?"})
            == MessageAnswer::Yes;
        if (!notPutBack.empty())
            view.ShowMessage(IncompleteMessage(notPutBack));
        if (restart)
            updater.processes.RestartSystem();
        EndEveryUpdater(installation, notPutBack);
        return;
    }
    view.ShowMessage(notPutBack.empty() ? MessageBoxText{RollbackTitle, MessageIcon::Information, MessageButtons::Ok,
                                                         "Revenirea la versiunea anterioara finalizata!"}
                                        : IncompleteMessage(notPutBack));
    updater.processes.StartProgram(updater.InProgramFolder("Ventaro.exe"), WindowStyle::Normal);
    EndEveryUpdater(installation, notPutBack);
}
