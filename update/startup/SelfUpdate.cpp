#include "update/startup/SelfUpdate.h"

#include "update/startup/SourceFiles.h"
#include "update/startup/VersionKey.h"

#include "platform/FileOps.h"
#include "platform/FileVersion.h"
#include "platform/IniValue.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "platform/Wait.h"

#include <algorithm>

namespace {

constexpr int TakeoverAttempts = 100;

// Waits for the old updater to end and gives this program its name.
void TakeOver(Updater& updater)
{
    std::filesystem::path old = updater.InProgramFolder("update.exe");
    // Without its own file there is nothing to take the name, so the old one must stay.
    if (!FileExists(updater.ownPath))
        return;
    for (int attempt = 1; attempt <= TakeoverAttempts; ++attempt) {
        DeleteFile(old);
        if (!FileExists(old))
            break;
        WaitMilliseconds(1000);
        if (attempt == TakeoverAttempts) {
            updater.processes.KillProcess("update.exe");
            WaitMilliseconds(200);
            DeleteFile(old);
        }
    }
    DeleteFile(updater.InProgramFolder("update_new.zip"));
    DeleteFile(updater.InProgramFolder("updatever.dat"));
    WaitMilliseconds(500);
    if (MoveFileOver(updater.ownPath, old))
        updater.ownPath = old;
}

std::string InstalledVersion(Updater& updater)
{
    std::filesystem::path installed = updater.InProgramFolder("update.exe");
    if (FileExists(installed))
        return GetFileVersionText(installed);
    updater.view.ShowMessage({"Atentie", MessageIcon::Exclamation, MessageButtons::Ok,
                              "Nu gasesc " + TextOfPath(updater.programFolder) + TextPathSeparator + "update.exe !"});
    return "0.0.0.0";
}

// Fetches and extracts the published updater and hands over to it when it is newer.
void InstallPublishedUpdater(Updater& updater)
{
    std::filesystem::path archive = updater.InProgramFolder("update_new.zip");
    std::filesystem::path replacement = updater.InProgramFolder("Update_New.exe");
    // Left from an earlier attempt, either would be taken for what this one brings.
    DeleteFile(replacement);
    DeleteFile(archive);
    // An archive that did not arrive or does not verify is not opened at all.
    if (!FetchSourceFile(updater, CurrentSource(updater.state), "update_new.zip", archive))
        return;
    WaitMilliseconds(250);
    if (updater.modes.extractPackage(updater, archive, true) == PackageExtraction::Failed) {
        updater.view.ShowMessage({"Eroare", MessageIcon::Error, MessageButtons::Ok, "Eroare extractare !"});
        updater.processes.StopNow();
    }
    WaitSeconds(1);
    if (!FileExists(replacement))
        return;
    // Started only when newer than this program, so the same archive cannot start it again.
    bool newer = IsNewerVersionKey(VersionKey(GetFileVersionText(replacement)),
                                   VersionKey(GetFileVersionText(updater.ownPath)));
    if (newer && updater.processes.StartProgram(replacement, WindowStyle::Normal))
        updater.processes.StopNow();
    DeleteFile(replacement);
}

} // namespace

bool IsFourPartVersion(std::string_view version)
{
    int parts = 0;
    for (size_t at = 0; at <= version.size(); ++parts) {
        size_t dot = std::min(version.find('.', at), version.size());
        std::string_view part = version.substr(at, dot - at);
        // A part above 32767 reads as a negative number.
        if (part.starts_with('-'))
            part.remove_prefix(1);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        at = dot + 1;
    }
    return parts == 4;
}

void SelfUpdate(Updater& updater)
{
    if (ToLowerAscii(TextOfPath(updater.ownPath.stem())) == "update_new")
        TakeOver(updater);
    std::string local = InstalledVersion(updater);
    updater.view.SetText(Element::lblUpdateVersion, "Ver. " + local);
    std::filesystem::path versionFile = updater.InProgramFolder("updatever.dat");
    DeleteFile(versionFile);
    if (!FetchSourceFile(updater, CurrentSource(updater.state), "updatever.dat", versionFile))
        return;
    std::string published = ReadIniValue("Update", "Version", versionFile);
    // Without two real versions there is nothing to compare.
    if (!IsFourPartVersion(published) || !IsFourPartVersion(local))
        return;
    if (IsNewerVersionKey(VersionKey(published), VersionKey(local)))
        InstallPublishedUpdater(updater);
}
