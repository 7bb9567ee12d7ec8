#include "platform/BootMoves.h"
#include "platform/FileOps.h"
#include "platform/RegistryEditor.h"
#include "platform/RegistryStore.h"
#include "platform/TrustedPath.h"
#include "support/ChildProcess.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view RunOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr std::string_view SessionManager = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

// A whole-workstation scene: the registry store, a program folder and a system folder, and
// a way to run ventaro-boot on them as the boot would.
class VentaroBootTest : public testing::Test {
protected:
    VentaroBootTest()
    {
        fs::create_directories(program);
        fs::create_directories(system);
    }

    // A folder below the test folder with exactly that mode, everyone's by default, as a
    // careless installation leaves one.
    fs::path Folder(const fs::path& name, fs::perms mode = fs::perms::all)
    {
        fs::create_directories(folder / name);
        fs::permissions(folder / name, mode);
        return folder / name;
    }

    fs::path Copy(const char* from, const fs::path& to)
    {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return to;
    }

    void WriteRunOnce(const std::string& name, const std::string& command)
    {
        RegistryEditor editor;
        ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
        ASSERT_TRUE(editor.WriteRegistryValue(name, command, RegSz));
        editor.CloseRegistryKey();
    }

    std::vector<std::string> RunOnceNames() const
    {
        return ReadRegistry(RegistryRoot::LocalMachine).file.ValueNames(KeyPath(RegistryRoot::LocalMachine, RunOnce));
    }

    int Registrations() const
    {
        std::string marks = folder.Read("marks");
        return static_cast<int>(std::count(marks.begin(), marks.end(), '\n'));
    }

    // The program run by the command before it, when one is given.
    CapturedRun RunBoot(std::vector<std::string> arguments = {}, std::vector<std::string> before = {})
    {
        arguments.insert(arguments.begin(), VENTARO_BOOT);
        arguments.insert(arguments.begin(), before.begin(), before.end());
        return RunCaptured(arguments, folder.Path(), {}, std::chrono::seconds(10));
    }

    TempFolder folder;
    fs::path program = folder / "program";
    fs::path system = folder / "system";
    ScopedVariable store{"VENTARO_REGISTRY_DIR", (folder / "registry").string()};
    ScopedVariable mark{"VENTARO_TEST_MARK", (folder / "marks").string()};
};

TEST_F(VentaroBootTest, ReplacesTheDeferredFileThenRegistersItAndLeavesOtherCommandsAlone)
{
    // An old component in use, its new version left beside the program for the boot.
    fs::path installed = Copy(PLAIN_LIBRARY, system / "grid.dll");
    fs::path waiting = Copy(REGISTERING_COMPONENT, program / "grid.dll_temp");
    ASSERT_TRUE(ScheduleReplaceAtBoot(waiting.string(), installed.string()));
    WriteRunOnce("OrvexUpdateDll1", "RegSvr32.exe /s \"" + installed.string() + "\"");
    const std::string shellMark = (folder / "shell-ran").string();
    WriteRunOnce("Cleanup", "; rm -rf / ; touch " + shellMark);
    WriteRunOnce("Quoted", "`touch " + shellMark + "`");
    WriteRunOnce("Chained", "RegSvr32.exe /s \"" + installed.string() + "\"; touch " + shellMark);

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(folder.Read("system/grid.dll"), folder.Read(REGISTERING_COMPONENT));
    EXPECT_FALSE(FileExists(waiting));
    EXPECT_EQ(Registrations(), 1);
    EXPECT_TRUE(ReadPendingFileOperations().empty());
    EXPECT_EQ(RunOnceNames(), (std::vector<std::string>{"Cleanup", "Quoted", "Chained"}));
    EXPECT_FALSE(FileExists(shellMark));
    EXPECT_NE(outcome.output.find("left alone RunOnce value \"Chained\""), std::string::npos) << outcome.output;
    EXPECT_TRUE(outcome.errors.empty()) << outcome.errors;

    CapturedRun again = RunBoot();
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(Registrations(), 1);
}

TEST_F(VentaroBootTest, GoesOnAfterFailuresAndReportsThem)
{
    // A deletion that cannot be done: the path is a folder.
    const fs::path plugins = program / "plugins";
    fs::create_directories(plugins);
    ASSERT_TRUE(ChangeRegistry(RegistryRoot::LocalMachine, [&](RegistryFile& file) {
        file.SetValue(KeyPath(RegistryRoot::LocalMachine, SessionManager), "PendingFileRenameOperations",
                      {RegMultiSz, plugins.string() + std::string(3, '\0')});
        return true;
    }));
    fs::path target = Copy(PLAIN_LIBRARY, program / "Ventaro.exe");
    ASSERT_TRUE(ScheduleReplaceAtBoot((program / "missing_temp").string(), target.string()));
    fs::path second = folder.Write("program/readme.txt", "old");
    fs::path secondNew = folder.Write("program/readme.txt_temp", "new");
    ASSERT_TRUE(ScheduleReplaceAtBoot(secondNew.string(), second.string()));
    WriteRunOnce("VentaroUpdate1", "RegSvr32.exe /s \"" + Copy(PLAIN_LIBRARY, program / "plain.dll").string() + "\"");
    WriteRunOnce("VentaroUpdate2", "RegSvr32.exe /s \"" + Copy(REGISTERING_COMPONENT, program / "reg.dll").string() + "\"");

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("could not delete " + plugins.string() + "\n"), std::string::npos) << outcome.errors;
    EXPECT_TRUE(FolderExists(plugins));
    EXPECT_NE(outcome.errors.find("could not move " + (program / "missing_temp").string()), std::string::npos)
        << outcome.errors;
    EXPECT_NE(outcome.errors.find("kept " + target.string()), std::string::npos);
    EXPECT_EQ(folder.Read("program/Ventaro.exe"), folder.Read(PLAIN_LIBRARY));
    EXPECT_NE(outcome.errors.find("could not register " + (program / "plain.dll").string()), std::string::npos);
    EXPECT_EQ(folder.Read("program/readme.txt"), "new");
    EXPECT_EQ(Registrations(), 1);
    EXPECT_TRUE(ReadPendingFileOperations().empty());
    EXPECT_TRUE(RunOnceNames().empty());
}

TEST_F(VentaroBootTest, NothingPendingIsSuccessAndArgumentsAreRefused)
{
    EXPECT_EQ(RunBoot().exitCode, 0);
    EXPECT_FALSE(fs::exists(folder / "registry" / "HKEY_LOCAL_MACHINE.reg"));
    CapturedRun refused = RunBoot({"--now"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.errors.find("usage: ventaro-boot"), std::string::npos);
}

TEST_F(VentaroBootTest, AStoreOthersMayChangeIsNotFollowed)
{
    fs::path installed = folder.Write("system/a.txt", "old");
    ASSERT_TRUE(ScheduleReplaceAtBoot(folder.Write("program/a.txt_temp", "new").string(), installed.string()));
    fs::permissions(folder / "registry" / "HKEY_LOCAL_MACHINE.reg", fs::perms::group_write, fs::perm_options::add);

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("may be changed by other users"), std::string::npos) << outcome.errors;
    EXPECT_EQ(folder.Read("system/a.txt"), "old");
    EXPECT_EQ(ReadPendingFileOperations().size(), 2u);
}

// The packaged boot runs as a user of the till's group over folders the group may write:
// what the group may change is no danger to a user who has only the group's rights.
TEST_F(VentaroBootTest, AnotherUserDoesWhatItMayInFoldersItsGroupShares)
{
    if (!RunsAsSuperuser() || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs the superuser and setpriv to run as another user";
    fs::path installed = folder.Write("system/a.txt", "old");
    ASSERT_TRUE(ScheduleReplaceAtBoot(folder.Write("program/a.txt_temp", "new").string(), installed.string()));
    fs::path component = Copy(REGISTERING_COMPONENT, program / "grid.ocx");
    WriteRunOnce("VentaroUpdate1", "RegSvr32.exe /s \"" + component.string() + "\"");
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        fs::permissions(entry.path(), entry.is_directory() ? fs::perms::all : fs::perms(0666));
    fs::permissions(folder.Path(), fs::perms::all);

    CapturedRun outcome = RunBoot({}, {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});

    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(folder.Read("system/a.txt"), "new");
    EXPECT_EQ(Registrations(), 1);
    EXPECT_TRUE(ReadPendingFileOperations().empty());
    EXPECT_TRUE(RunOnceNames().empty());
}

TEST_F(VentaroBootTest, FilesOthersMayChangeAreNeitherMovedNorDeletedAndTheOldOnesStay)
{
    const fs::path open = Folder("open");
    const fs::path alias = folder / "alias";
    fs::create_directory_symlink(system, alias);
    struct Replacement {
        fs::path waiting;
        fs::path installed;
        fs::path scheduled;
    };
    const std::vector<Replacement> replacements = {
        {folder.Write("program/a.txt_temp", "new"), folder.Write("open/a.txt", "old"), open / "a.txt"},
        {folder.Write("open/b.txt_temp", "new"), folder.Write("system/b.txt", "old"), system / "b.txt"},
        {folder.Write("program/c.txt_temp", "new"), folder.Write("system/c.txt", "old"), alias / "c.txt"},
    };
    for (const Replacement& replacement : replacements)
        ASSERT_TRUE(ScheduleReplaceAtBoot(replacement.waiting.string(), replacement.scheduled.string()));
    fs::path trusted = folder.Write("system/d.txt", "old");
    ASSERT_TRUE(ScheduleReplaceAtBoot(folder.Write("program/d.txt_temp", "new").string(), trusted.string()));

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 1);
    for (const Replacement& replacement : replacements) {
        EXPECT_EQ(folder.Read(replacement.installed.lexically_relative(folder.Path())), "old") << replacement.installed;
        EXPECT_TRUE(FileExists(replacement.waiting)) << replacement.waiting;
    }
    EXPECT_EQ(folder.Read("system/d.txt"), "new");
    const std::string othersMay = ": it may be changed by other users (";
    const std::string openFolder = open.string() + " can be written by users other than its owner)\n";
    for (const std::string& line : {
             "did not delete " + (open / "a.txt").string() + othersMay + openFolder,
             "did not move " + replacements[0].waiting.string() + " onto " + (open / "a.txt").string() + othersMay
                 + openFolder,
             "kept " + (system / "b.txt").string() + ": its replacement " + replacements[1].waiting.string()
                 + " may be changed by other users\n",
             "did not move " + replacements[1].waiting.string() + " onto " + (system / "b.txt").string() + othersMay
                 + openFolder,
             "did not delete " + (alias / "c.txt").string() + othersMay + alias.string() + " is a symbolic link)\n",
         })
        EXPECT_NE(outcome.errors.find(line), std::string::npos) << line << "in:\n" << outcome.errors;
    // Dropped with the report rather than refused again at every boot.
    EXPECT_TRUE(ReadPendingFileOperations().empty());
}

TEST_F(VentaroBootTest, LibrariesOthersMayChangeAreNotLoaded)
{
    const fs::path open = Folder("open");
    const fs::path planted = Copy(REGISTERING_COMPONENT, open / "planted.dll");
    Folder("shared", fs::perms::all | fs::perms::sticky_bit);
    const fs::path own = Copy(REGISTERING_COMPONENT, Folder("shared/own", fs::perms::owner_all) / "grid.dll");
    fs::create_directory_symlink(program, folder / "alias");
    const fs::path linked = folder / "alias" / "linked.dll";
    Copy(REGISTERING_COMPONENT, program / "linked.dll");
    for (const fs::path& library : {planted, own, linked})
        WriteRunOnce(library.filename().string(), "RegSvr32.exe /s \"" + library.string() + "\"");

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(Registrations(), 1);
    EXPECT_NE(outcome.output.find("registered " + own.string() + "\n"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.errors.find("did not register " + planted.string() + ": it may be changed by other users ("
                                  + open.string() + " can be written by users other than its owner)\n"),
              std::string::npos)
        << outcome.errors;
    EXPECT_NE(outcome.errors.find("did not register " + linked.string() + ": it may be changed by other users ("
                                  + (folder / "alias").string() + " is a symbolic link)\n"),
              std::string::npos)
        << outcome.errors;
    EXPECT_TRUE(RunOnceNames().empty());
}

TEST_F(VentaroBootTest, FilesOfAnotherUserAreNotUsed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give files to another user";
    const uid_t nobody = 65534;
    const fs::path library = Copy(REGISTERING_COMPONENT, program / "theirs.dll");
    WriteRunOnce("Theirs", "RegSvr32.exe /s \"" + library.string() + "\"");
    const fs::path theirs = Folder("theirs", fs::perms::owner_all);
    const fs::path target = folder.Write("theirs/a.txt", "old");
    ASSERT_TRUE(ScheduleReplaceAtBoot(folder.Write("program/a.txt_temp", "new").string(), target.string()));
    ASSERT_EQ(chown(library.c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(theirs.c_str(), nobody, nobody), 0);

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(Registrations(), 0);
    EXPECT_EQ(folder.Read("theirs/a.txt"), "old");
    EXPECT_NE(outcome.errors.find("did not register " + library.string() + ": it may be changed by other users ("
                                  + library.string() + " belongs to user 65534)\n"),
              std::string::npos)
        << outcome.errors;
    EXPECT_NE(outcome.errors.find("did not delete " + target.string() + ": it may be changed by other users ("
                                  + theirs.string() + " belongs to user 65534)\n"),
              std::string::npos)
        << outcome.errors;
}

TEST_F(VentaroBootTest, AJunkStoreIsReadWithoutHarmAndStaysAsItWas)
{
    const std::string junk = "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager]\n"
                             "\"PendingFileRenameOperations\"=hex(7):zz\n\x01\x02\n";
    folder.Write("registry/HKEY_LOCAL_MACHINE.reg", junk);
    EXPECT_EQ(RunBoot().exitCode, 0);
    EXPECT_EQ(folder.Read("registry/HKEY_LOCAL_MACHINE.reg"), junk);
}

} // namespace
