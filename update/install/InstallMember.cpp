#include "update/install/InstallMember.h"

#include "update/install/FileVersionNumber.h"
#include "update/install/LoggedRegistration.h"
#include "update/install/RollbackStore.h"
#include "update/install/MemberName.h"

#include "update/startup/DebugView.h"
#include "update/startup/PackageName.h"
#include "update/startup/PrettyPath.h"

#include "platform/Components.h"
#include "platform/FileOps.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "platform/Wait.h"

namespace fs = std::filesystem;

namespace {

constexpr int ReplaceAttempts = 1000;
constexpr int AttemptMilliseconds = 10;

// Where a member goes, and what is said and kept of it there.
struct Column {
    fs::path root;
    std::string& rollbackIndex;
    std::vector<std::string>& deferred;
    bool& deferredFlag;
    std::string deferredLine;
    std::string movedLine;
    std::string overwriteLine;
};

struct Member {
    Installation& installation;
    const std::string& folder;
    const std::string& name;
    ZipExtractionClass& reader;
    fs::path temporary;
};

// The file of the name (a text, folders and all) in the folder (a text).
fs::path InFolder(const std::string& folder, const std::string& name)
{
    return PathOfText(folder) / PathOfText(name);
}

Column ProgramColumn(Member& member)
{
    UpdateRunState& run = member.installation.run;
    return {PathOfText(member.folder), run.AppRollbackIndex, run.DeferredAppFiles, member.installation.updater.state.AppFilesDeferred,
            "Move - " + member.name, member.name,           "Overwrite - " + member.name};
}

Column SystemColumn(Member& member)
{
    UpdateRunState& run = member.installation.run;
    const std::string& system = member.installation.updater.state.SystemFolder;
    return {PathOfText(system),
            run.SystemRollbackIndex,
            run.DeferredSystemFiles,
            member.installation.updater.state.SystemFilesDeferred,
            "Move Dll - " + member.name,
            TextOfPath(InFolder(system, member.name)),
            "Overwrite Win - " + member.name};
}

// The entry's own bits when it carries them, else those of the file it replaces, else 0644.
void GivePermissions(Member& member, const fs::path& target)
{
    std::optional<unsigned> bits = member.reader.CurrentMemberMode();
    if (!bits)
        bits = FilePermissions(target);
    SetFilePermissions(member.temporary, bits.value_or(0644));
}

void Failed(Member& member, const std::string& why)
{
    member.installation.run.packageFailure = why;
    AddLogLine(member.installation.updater, why);
}

void PlaceNewFile(Member& member, const fs::path& root, const fs::path& target, const std::string& logLine)
{
    if (KeepsRollbackCopies(member.installation))
        NoteAddedFile(root, member.name);
    ResetAttributes(target);
    GivePermissions(member, target);
    if (!MoveFileOver(member.temporary, target) && !MoveFileOver(member.temporary, target)) {
        DeleteFile(member.temporary);
        Failed(member, "Can't copy the file " + TextOfPath(target));
        return;
    }
    AddLogLine(member.installation.updater, logLine);
}

enum class Replacement { Replaced, LeftForBoot, Refused };

Replacement ReplaceFile(Member& member, const fs::path& target, Column column)
{
    Updater& updater = member.installation.updater;
    ResetAttributes(target);
    // Only a running program holds its file; the processes were looked at once for the package.
    bool running = member.installation.runningPrograms.contains(ToLowerAscii(member.name));
    if (running && !EqualsIgnoringCase(FileNameOf(member.name), "update.exe"))
        updater.processes.KillProcess(member.name);
    // A file the killed run added had no old version to keep.
    bool addedByKilledRun = member.installation.finishingEarlierRun && WasAddedInRun(column.root, member.name);
    // No file is replaced whose old bytes a rollback would need and could not have.
    if (KeepsRollbackCopies(member.installation) && !addedByKilledRun
        && !BackupForRollback(column.root, member.name, column.rollbackIndex)) {
        DeleteFile(member.temporary);
        Failed(member, "Can't keep a copy of the file " + TextOfPath(target));
        return Replacement::Refused;
    }
    GivePermissions(member, target);
    for (int attempt = 1; attempt <= ReplaceAttempts; ++attempt) {
        if (MoveFileOver(member.temporary, target)) {
            AddLogLine(updater, column.overwriteLine + " (Verif.: " + std::to_string(attempt * AttemptMilliseconds) + " ms)");
            return Replacement::Replaced;
        }
        WaitMilliseconds(AttemptMilliseconds);
    }
    column.deferred.push_back(TextOfPath(target));
    column.deferredFlag = true;
    AddLogLine(updater, column.deferredLine + " (Verif.: 10.000 ms)");
    if (updater.state.ShowMovedFiles)
        updater.view.AddListLine(Element::List2, column.movedLine);
    member.reader.RaiseZipError(12, "Can't remove the file " + member.folder + TextPathSeparator + member.name);
    return Replacement::LeftForBoot;
}

void InstallInProgramFolder(Member& member)
{
    fs::path target = InFolder(member.folder, member.name);
    if (FileExists(target))
        ReplaceFile(member, target, ProgramColumn(member));
    else
        PlaceNewFile(member, PathOfText(member.folder), target, "Copy - " + member.name);
}

void InstallInSystemFolder(Member& member)
{
    Updater& updater = member.installation.updater;
    const fs::path system = PathOfText(updater.state.SystemFolder);
    fs::path target = InFolder(updater.state.SystemFolder, member.name);
    std::error_code ignored;
    fs::create_directories(target.parent_path(), ignored);
    if (!FileExists(target)) {
        PlaceNewFile(member, system, target, "Copy Dll Win - " + member.name);
    } else {
        std::optional<std::uint64_t> newVersion = FileVersionNumber(member.temporary);
        std::optional<std::uint64_t> oldVersion = FileVersionNumber(target);
        // A component of version 0.0.0.0 is never replaced; one without a version always is.
        bool newer = newVersion && oldVersion != 0 && (!oldVersion || *oldVersion < *newVersion);
        // The earlier run that this one finishes may have put this version in place already,
        // keeping the copy of the one before it, which the store then lists.
        bool replacedByEarlierRun = newVersion && oldVersion == newVersion && member.installation.finishingEarlierRun
            && KeepsRollbackCopies(member.installation) && HasGatheredCopy(system, member.name);
        if (replacedByEarlierRun)
            BackupForRollback(system, member.name, member.installation.run.SystemRollbackIndex);
        if (!newer || ReplaceFile(member, target, SystemColumn(member)) != Replacement::LeftForBoot)
            DeleteFile(member.temporary);
    }
    AddLogLine(updater, "Reg Dll Win - " + member.name);
    updater.view.SetText(Element::Label5, "Inregistrez: " + PrettyPath(member.name));
    RegisterComponentLogged(updater, target, member.name);
}

} // namespace

void InstallMember(Installation& installation, const std::string& folder, const std::string& name,
                   ZipExtractionClass& reader)
{
    Member member{installation, folder, name, reader, InFolder(folder, name + "_temp")};
    ++installation.membersInstalled;
    // A package cannot write into the rollback stores.
    if (IsInRollbackStore(name)) {
        DeleteFile(member.temporary);
        return;
    }
    Updater& updater = installation.updater;
    fs::path target = InFolder(folder, name);
    fs::path safetyCopy = InFolder(folder, name + "_temp_exe");
    bool pointOfSale = EqualsIgnoringCase(name, "Ventaro.exe");
    if (pointOfSale)
        CopyFileOver(member.temporary, safetyCopy);

    bool component = IsSystemComponent(member.temporary);
    if (component)
        InstallInSystemFolder(member);
    else
        InstallInProgramFolder(member);

    if (pointOfSale && !FileExists(target)) {
        if (!FileExists(safetyCopy)) {
            updater.view.ShowMessage({"Eroare", MessageIcon::Error, MessageButtons::Ok,
                                      "Extractarea (Orvex) a esuat!\r\nRepornesc update ..."});
            updater.processes.StartProgram(updater.InProgramFolder("update.exe"), WindowStyle::Normal);
            updater.processes.StopNow();
        }
        CopyFileOver(safetyCopy, target);
    }
    DeleteFile(safetyCopy);
    installation.placedFiles.push_back(component ? InFolder(updater.state.SystemFolder, name) : target);
    if (FileExists(member.temporary))
        installation.placedFiles.push_back(member.temporary);
}
