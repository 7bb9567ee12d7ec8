/*
 * Runs ventaro-boot as a child process on a registry store, a program folder and a system folder
 * that all lie in a temporary folder. A test first records work, as file replacements through
 * ScheduleReplaceAtBoot and as registration commands through WriteRunOnce, then sets owners and
 * modes, runs the program, and reads back its exit code, its messages, the files and what is still
 * pending. The program finds the scene through environment variables, which the test's own
 * registry calls follow too. Exit code 0 means that nothing failed, 1 that some work was not
 * carried out, and 2 that the arguments were wrong.
 */
#include "platform/BootMoves.h"
#include "platform/FileOps.h"
#include "platform/RegistryEditor.h"
#include "platform/RegistryStore.h"
#include "platform/TrustedPath.h"
#include "support/ChildProcess.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Both paths are relative to HKEY_LOCAL_MACHINE: this key holds the commands to run once, the next
// one the pending file operations.
constexpr std::string_view RunOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr std::string_view SessionManager = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

// A whole-workstation scene: the registry store, a program folder and a system folder, and
// a way to run ventaro-boot on them as the boot would.
class VentaroBootTest : public testing::Test {
protected:
    // The registry folder is not made here, because one test checks that a boot with nothing to do
    // creates no store.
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
        // Set explicitly, as the umask cuts down the mode of a newly created folder. Folders made
        // on the way to it keep their default mode.
        fs::permissions(folder / name, mode);
        return folder / name;
    }

    // Returns the target, so that a library can be copied and named in a command within one
    // expression.
    fs::path Copy(const char* from, const fs::path& to)
    {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return to;
    }

    // A failed assertion leaves just this helper and the test goes on, since gtest's fatal
    // failures return from the current function.
    void WriteRunOnce(const std::string& name, const std::string& command)
    {
        RegistryEditor editor;
        ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
        ASSERT_TRUE(editor.WriteRegistryValue(name, command, RegSz));
        editor.CloseRegistryKey();
    }

    // Reads the store again on each call, because the child process changes it behind the test's
    // back.
    std::vector<std::string> RunOnceNames() const
    {
        return ReadRegistry(RegistryRoot::LocalMachine).file.ValueNames(KeyPath(RegistryRoot::LocalMachine, RunOnce));
    }

    // Counts the lines of the file that VENTARO_TEST_MARK names; the tests expect one for each
    // registration that succeeded.
    int Registrations() const
    {
        std::string marks = folder.Read("marks");
        return static_cast<int>(std::count(marks.begin(), marks.end(), '\n'));
    }

    // The program run by the command before it, when one is given.
    CapturedRun RunBoot(std::vector<std::string> arguments = {}, std::vector<std::string> before = {})
    {
        arguments.insert(arguments.begin(), VENTARO_BOOT);
        // Goes in front of the program's name, so the finished command reads setpriv with its
        // options, then ventaro-boot, then the program's own arguments.
        arguments.insert(arguments.begin(), before.begin(), before.end());
        // The ten seconds limit the whole run, and must stay well above the time-outs given to the
        // program that a test expects to expire.
        return RunCaptured(arguments, folder.Path(), {}, std::chrono::seconds(10));
    }

    // The packaged boot runs as a user of the till's group, over folders and files that the
    // group may write and its other members left. Run by the superuser, these tests give the
    // files to user 65534 and group 65534, which stands in for the till's group, and run
    // ventaro-boot as another user of that group; run by anyone else, as that user and group.
    static bool AsSuperuser() { return geteuid() == 0; }
    static gid_t TillGroup() { return AsSuperuser() ? 65534 : getegid(); }

    // Gives everything below the test folder to the till's group, as the package and the
    // till's users leave their folders: folders 2775, files 0664.
    void ShareWithTheGroup() const
    {
        // An id of -1 tells chown to leave the owner as it is, since a user without privileges
        // cannot give files away.
        const uid_t member = AsSuperuser() ? 65534 : static_cast<uid_t>(-1);
        // The iterator below yields what lies in the test folder but not the folder itself, so
        // that one is put in first.
        std::vector<fs::path> paths = {folder.Path()};
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
            paths.push_back(entry.path());
        for (const fs::path& path : paths) {
            // chown and permissions follow links, so they would change the target instead of the
            // link.
            if (fs::is_symlink(path))
                continue;
            ASSERT_EQ(chown(path.c_str(), member, TillGroup()), 0) << path;
            // Replaces whatever mode a file had, so a test that wants a different mode or owner
            // for one path must set it after this call.
            fs::permissions(path, fs::is_directory(path) ? fs::perms(02775) : fs::perms(0664));
        }
    }

    CapturedRun RunBootAsTheGroup(std::vector<std::string> arguments = {})
    {
        std::vector<std::string> before;
        // User 12345 owns nothing in the scene and loses its supplementary groups, so it has just
        // the rights of group 65534. Without the superuser the program runs directly, as the
        // present user.
        if (AsSuperuser())
            before = {"/usr/bin/setpriv", "--reuid=12345", "--regid=65534", "--clear-groups"};
        return RunBoot(std::move(arguments), before);
    }

    // ventaro-boot runs with the test's environment, so these reach it.
    TempFolder folder;
    // Members are initialised in the order of declaration, so folder must stay above these paths,
    // and the paths above the variables made from them.
    fs::path program = folder / "program";
    fs::path system = folder / "system";
    // Also decides where ScheduleReplaceAtBoot and WriteRunOnce store their entries, which is how
    // the test and the child come to share one store.
    ScopedVariable store{"VENTARO_REGISTRY_DIR", (folder / "registry").string()};
    ScopedVariable programFolder{"VENTARO_PROGRAM_DIR", program.string()};
    ScopedVariable systemFolder{"VENTARO_SYSTEM_DIR", system.string()};
    ScopedVariable mark{"VENTARO_TEST_MARK", (folder / "marks").string()};
};

TEST_F(VentaroBootTest, ReplacesTheDeferredFileThenRegistersItAndLeavesOtherCommandsAlone)
{
    // An old component in use, its new version left beside the program for the boot.
    fs::path installed = Copy(PLAIN_LIBRARY, system / "grid.dll");
    fs::path waiting = Copy(REGISTERING_COMPONENT, program / "grid.dll_temp");
    ASSERT_TRUE(ScheduleReplaceAtBoot(waiting.string(), installed.string()));
    // Names the installed path, where a library without DllRegisterServer still lies. The
    // registration can succeed only if the replacement is carried out before it.
    WriteRunOnce("OrvexUpdateDll1", "RegSvr32.exe /s \"" + installed.string() + "\"");
    const std::string shellMark = (folder / "shell-ran").string();
    WriteRunOnce("Cleanup", "; rm -rf / ; touch " + shellMark);
    WriteRunOnce("Quoted", "`touch " + shellMark + "`");
    // Begins like a proper command, so a look at the beginning alone would accept it. Had a shell
    // run this one or the one before, the file shell-ran would exist.
    WriteRunOnce("Chained", "RegSvr32.exe /s \"" + installed.string() + "\"; touch " + shellMark);

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(folder.Read("system/grid.dll"), folder.Read(REGISTERING_COMPONENT));
    EXPECT_FALSE(FileExists(waiting));
    EXPECT_EQ(Registrations(), 1);
    EXPECT_TRUE(ReadPendingFileOperations().empty());
    // Commands of any other form stay in the store in their old order. They are reported on the
    // output and not as errors, and the exit code stays 0.
    EXPECT_EQ(RunOnceNames(), (std::vector<std::string>{"Cleanup", "Quoted", "Chained"}));
    EXPECT_FALSE(FileExists(shellMark));
    EXPECT_NE(outcome.output.find("left alone RunOnce value \"Chained\""), std::string::npos) << outcome.output;
    EXPECT_TRUE(outcome.errors.empty()) << outcome.errors;

    // The first run took its entries out of the store, so a second finds nothing to do and the
    // count stays at 1.
    CapturedRun again = RunBoot();
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(Registrations(), 1);
}

TEST_F(VentaroBootTest, GoesOnAfterFailuresReportsThemAndKeepsWhatANextBootCanDo)
{
    // A deletion that cannot be done: the path is a folder.
    const fs::path plugins = program / "plugins";
    fs::create_directories(plugins);
    ASSERT_TRUE(ChangeRegistry(RegistryRoot::LocalMachine, [&](RegistryFile& file) {
        // Written directly, as a list of strings that each end in a null. The first null ends the
        // path, the second ends an empty target, which means deletion, and the third ends the
        // list.
        file.SetValue(KeyPath(RegistryRoot::LocalMachine, SessionManager), "PendingFileRenameOperations",
                      {RegMultiSz, plugins.string() + std::string(3, '\0')});
        return true;
    }));
    fs::path target = Copy(PLAIN_LIBRARY, program / "Ventaro.exe");
    // The replacement does not exist, so the installed file has to survive and the entry has to be
    // dropped.
    ASSERT_TRUE(ScheduleReplaceAtBoot((program / "missing_temp").string(), target.string()));
    fs::path second = folder.Write("program/readme.txt", "old");
    fs::path secondNew = folder.Write("program/readme.txt_temp", "new");
    ASSERT_TRUE(ScheduleReplaceAtBoot(secondNew.string(), second.string()));
    WriteRunOnce("VentaroUpdate1", "RegSvr32.exe /s \"" + Copy(PLAIN_LIBRARY, program / "plain.dll").string() + "\"");
    // The one good registration stands between two that fail, which shows that a failure stops
    // neither the next command nor the whole run.
    WriteRunOnce("VentaroUpdate2", "RegSvr32.exe /s \"" + Copy(REGISTERING_COMPONENT, program / "reg.dll").string() + "\"");
    WriteRunOnce("VentaroUpdate3", "RegSvr32.exe /s \"" + Copy(FAILING_COMPONENT, program / "bad.dll").string() + "\"");

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 1);
    // Each failure needs its own message with the path and the reason; the order of the messages
    // is left open.
    for (const std::string& line : {
             "could not delete " + plugins.string() + ": Is a directory; left for the next boot\n",
             "kept " + target.string() + ": its replacement " + (program / "missing_temp").string() + " is missing\n",
             "could not register " + (program / "plain.dll").string() + ": no loadable library with DllRegisterServer\n",
             "could not register " + (program / "bad.dll").string() + ": DllRegisterServer returned 0x80004005\n",
         })
        EXPECT_NE(outcome.errors.find(line), std::string::npos) << line << "in:\n" << outcome.errors;
    EXPECT_TRUE(FolderExists(plugins));
    EXPECT_EQ(folder.Read("program/Ventaro.exe"), folder.Read(PLAIN_LIBRARY));
    EXPECT_EQ(folder.Read("program/readme.txt"), "new");
    EXPECT_NE(outcome.output.find("moved " + secondNew.string() + " onto " + second.string() + "\n"), std::string::npos)
        << outcome.output;
    EXPECT_EQ(Registrations(), 1);
    // The deletion may succeed once the folder is gone; the move of a file that is gone never.
    EXPECT_EQ(ReadPendingFileOperations(), (std::vector<PendingFileOperation>{{plugins.string(), ""}}));
    // Registrations are not tried again: the two that failed are removed from the store like the
    // one that succeeded.
    EXPECT_TRUE(RunOnceNames().empty());
}

TEST_F(VentaroBootTest, NothingPendingIsSuccessAndWrongArgumentsAreRefused)
{
    EXPECT_EQ(RunBoot().exitCode, 0);
    // A boot without work must not leave a store behind.
    EXPECT_FALSE(fs::exists(folder / "registry" / "HKEY_LOCAL_MACHINE.reg"));
    // The limits are tried from both sides: 0 and 3601 are refused, and 3600 is accepted below. A
    // missing value, a unit after the number, a negative number and a surplus argument are refused
    // too.
    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
             {"--now"}, {"--time-out"}, {"--time-out", "0"}, {"--time-out", "3601"}, {"--time-out", "5s"},
             {"--time-out", "-1"}, {"--time-out", "5", "--now"}}) {
        CapturedRun refused = RunBoot(wrong);
        EXPECT_EQ(refused.exitCode, 2) << wrong.back();
        // Searching backwards from position 0 can match just there, so this tests that the errors
        // begin with the usage line.
        EXPECT_EQ(refused.errors.rfind("usage: ventaro-boot [--time-out SECONDS]\n", 0), 0u) << refused.errors;
    }
    EXPECT_EQ(RunBoot({"--time-out", "3600"}).exitCode, 0);
}

// One place at which the path to the store is open to others; the boot must then refuse the whole
// store.
struct UntrustedStore {
    const char* name;
    const char* registry;   // the store, below the test folder
    const char* open;       // the component others may write into
};

class StoreOthersMayChange : public VentaroBootTest, public testing::WithParamInterface<UntrustedStore> {};

TEST_P(StoreOthersMayChange, IsNotFollowed)
{
    // Must be set before the replacement is recorded, because that call writes the store to the
    // folder named here.
    ScopedVariable elsewhere{"VENTARO_REGISTRY_DIR", (folder / GetParam().registry).string()};
    fs::path installed = folder.Write("system/a.txt", "old");
    ASSERT_TRUE(ScheduleReplaceAtBoot(folder.Write("program/a.txt_temp", "new").string(), installed.string()));
    const fs::path open = folder / GetParam().open;
    // Adds one permission to the existing ones. It has to follow the recording above, which
    // creates the store's file and folders.
    fs::permissions(open, fs::perms::group_write, fs::perm_options::add);

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 1);
    // The message names the open file or folder itself, which may lie above the store.
    EXPECT_NE(outcome.errors.find("may be changed by other users (" + open.string()
                                  + " can be written by users other than its owner); nothing was carried out\n"),
              std::string::npos)
        << outcome.errors;
    EXPECT_EQ(folder.Read("system/a.txt"), "old");
    // One replacement is recorded as two operations, so a count of 2 means that nothing was taken
    // out.
    EXPECT_EQ(ReadPendingFileOperations().size(), 2u);
}

// The store's file, the folder that holds it and a folder further up: write access to any of them
// is enough for a refusal.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreOthersMayChange,
    testing::Values(UntrustedStore{"ItsFile", "registry", "registry/HKEY_LOCAL_MACHINE.reg"},
                    UntrustedStore{"ItsFolder", "registry", "registry"},
                    UntrustedStore{"AFolderAboveIt", "shared/registry", "shared"}),
    [](const testing::TestParamInfo<UntrustedStore>& info) { return info.param.name; });

// What the group may change is no danger to a user who has only the group's rights.
TEST_F(VentaroBootTest, AUserOfTheTillsGroupDoesWhatTheGroupMay)
{
    // Without the superuser no change of user is needed, so setpriv matters just in the other
    // case.
    if (AsSuperuser() && !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs setpriv to run as a user of the group";
    fs::path installed = folder.Write("system/a.txt", "old");
    ASSERT_TRUE(ScheduleReplaceAtBoot(folder.Write("program/a.txt_temp", "new").string(), installed.string()));
    fs::path component = Copy(REGISTERING_COMPONENT, program / "grid.ocx");
    // A link that stays inside the till's folders is followed.
    fs::create_directory_symlink(program, system / "programs");
    WriteRunOnce("VentaroUpdate1", "RegSvr32.exe /s \"" + component.string() + "\"");
    // The same library under a second path, through the link, so the two commands together leave
    // two marks.
    WriteRunOnce("VentaroUpdate2", "RegSvr32.exe /s \"" + (system / "programs/grid.ocx").string() + "\"");
    // Comes after the scene is complete, as files written later would still belong to the user who
    // runs the test.
    ShareWithTheGroup();

    CapturedRun outcome = RunBootAsTheGroup();

    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(folder.Read("system/a.txt"), "new");
    EXPECT_EQ(Registrations(), 2);
    EXPECT_TRUE(ReadPendingFileOperations().empty());
    EXPECT_TRUE(RunOnceNames().empty());
}

// Files and folders that users outside the group may change, and links out of the till's
// folders, are refused as the superuser refuses what anyone but itself may change.
TEST_F(VentaroBootTest, AUserOfTheTillsGroupRefusesWhatOthersMayChange)
{
    if (!AsSuperuser() || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs the superuser, to give files to other users and groups, and setpriv";
    // Serves as a user id for the library below and also as a group id for the team folder.
    const uid_t outsider = 1; // neither of group 65534 nor one of its members
    const fs::path outside = Copy(REGISTERING_COMPONENT, Folder("elsewhere") / "x.dll");
    const fs::path open = Copy(REGISTERING_COMPONENT, program / "open.dll");
    const fs::path theirs = Copy(REGISTERING_COMPONENT, program / "theirs.dll");
    const fs::path team = Folder("program/team");
    const fs::path inTeam = Copy(REGISTERING_COMPONENT, team / "team.dll");
    const fs::path escape = program / "escape.dll";
    fs::create_symlink(outside, escape);
    // Uses the file name as the value name, which gives the four commands separate entries in the
    // store.
    for (const fs::path& library : {open, theirs, inTeam, escape})
        WriteRunOnce(library.filename().string(), "RegSvr32.exe /s \"" + library.string() + "\"");
    fs::path installed = folder.Write("system/a.txt", "old");
    ASSERT_TRUE(ScheduleReplaceAtBoot(folder.Write("program/a.txt_temp", "new").string(), installed.string()));
    ShareWithTheGroup();
    // This and the two changes of owner must follow ShareWithTheGroup, which would undo them.
    fs::permissions(open, fs::perms(0666));
    ASSERT_EQ(chown(theirs.c_str(), outsider, static_cast<gid_t>(-1)), 0);
    // The folder's mode still lets its group write, and that group is now a foreign one. The
    // library in it is left in order, so the refusal has to come from looking at the folder.
    ASSERT_EQ(chown(team.c_str(), 0, outsider), 0);
    const std::string outsideTheGroup = " can be written by users outside group 65534)\n";
    // Pairs each library with the expected reason. For team.dll the reason names the folder, and
    // for the link it names the target and the three folders that a link may lead into.
    const std::vector<std::pair<fs::path, std::string>> refusals = {
        {open, open.string() + outsideTheGroup},
        {theirs, theirs.string() + " belongs to user 1, who is not of group 65534)\n"},
        {inTeam, team.string() + outsideTheGroup},
        {escape, escape.string() + " is a symbolic link to " + outside.string() + ", outside " + program.string() + ", "
                     + system.string() + ", " + (folder / "registry").string() + ")\n"},
    };

    CapturedRun outcome = RunBootAsTheGroup();

    EXPECT_EQ(outcome.exitCode, 1);
    for (const auto& [library, reason] : refusals)
        EXPECT_NE(outcome.errors.find("did not register " + library.string() + ": it may be changed by other users ("
                                      + reason),
                  std::string::npos)
            << reason << "in:\n" << outcome.errors;
    EXPECT_EQ(Registrations(), 0);
    // What may be trusted is carried out all the same.
    EXPECT_EQ(folder.Read("system/a.txt"), "new");

    // A store that others may write is not followed at all.
    fs::path again = folder.Write("system/b.txt", "old");
    ASSERT_TRUE(ScheduleReplaceAtBoot(folder.Write("program/b.txt_temp", "new").string(), again.string()));
    // Covers the newly written files and also takes back the open mode and foreign owners given
    // above, before the store's file alone is opened up.
    ShareWithTheGroup();
    fs::permissions(folder / "registry/HKEY_LOCAL_MACHINE.reg", fs::perms(0666));
    CapturedRun refused = RunBootAsTheGroup();
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find((folder / "registry/HKEY_LOCAL_MACHINE.reg").string()
                                  + " can be written by users outside group 65534); nothing was carried out\n"),
              std::string::npos)
        << refused.errors;
    EXPECT_EQ(folder.Read("system/b.txt"), "old");
}

// Says which side of a replacement cannot be written, the folder it moves into or the one it comes
// from.
struct ReadOnly {
    const char* name;
    const char* folder; // made read-only after the replacement was recorded
};

class ReplacementThatFails : public VentaroBootTest, public testing::WithParamInterface<ReadOnly> {};

// A rename writes both folders: one that cannot be written keeps the move from being done,
// and the old file must not be gone for it.
TEST_P(ReplacementThatFails, KeepsTheOldFileAndStaysPendingForTheNextBoot)
{
    // Permissions do not stop the superuser, so the run needs a plain user for the move to fail.
    if (AsSuperuser() && !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs setpriv to run as a user whom permissions stop";
    fs::path installed = folder.Write("system/a.txt", "old");
    fs::path waiting = folder.Write("program/a.txt_temp", "new");
    ASSERT_TRUE(ScheduleReplaceAtBoot(waiting.string(), installed.string()));
    // Kept for a comparison after the failed run: the entries must be the same ones in the same
    // order, not just as many.
    const std::vector<PendingFileOperation> recorded = ReadPendingFileOperations();
    ShareWithTheGroup();
    const fs::path readOnly = folder / GetParam().folder;
    // Takes write permission from everyone, after the sharing step that would have restored it.
    fs::permissions(readOnly, fs::perms(02555));

    CapturedRun outcome = RunBootAsTheGroup();

    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(folder.Read("system/a.txt"), "old");
    EXPECT_EQ(folder.Read("program/a.txt_temp"), "new");
    EXPECT_EQ(ReadPendingFileOperations(), recorded);
    EXPECT_NE(outcome.errors.find("could not move " + waiting.string() + " onto " + installed.string()
                                  + ": Permission denied; left for the next boot\n"),
              std::string::npos)
        << outcome.errors;

    // Once the folder can be written again, the next boot does it.
    fs::permissions(readOnly, fs::perms(02775));
    CapturedRun next = RunBootAsTheGroup();
    EXPECT_EQ(next.exitCode, 0) << next.errors;
    EXPECT_EQ(folder.Read("system/a.txt"), "new");
    EXPECT_TRUE(ReadPendingFileOperations().empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, ReplacementThatFails,
                         testing::Values(ReadOnly{"TargetsFolder", "system"}, ReadOnly{"ReplacementsFolder", "program"}),
                         [](const testing::TestParamInfo<ReadOnly>& info) { return info.param.name; });

TEST_F(VentaroBootTest, ARegistrationThatNeverReturnsIsEndedAndTheOthersAreCarriedOut)
{
    const fs::path hanging = Copy(HANGING_COMPONENT, system / "hang.dll");
    const fs::path grid = Copy(REGISTERING_COMPONENT, system / "grid.dll");
    // Recorded first, so that the good library is reached only when the hanging one has been
    // ended.
    WriteRunOnce("OrvexUpdateDll1", "RegSvr32.exe /s \"" + hanging.string() + "\"");
    WriteRunOnce("OrvexUpdateDll2", "RegSvr32.exe /s \"" + grid.string() + "\"");

    CapturedRun outcome = RunBoot({"--time-out", "1"});

    // Tells a program that hung itself, and so has no exit code, from one that ended its hanging
    // registration.
    ASSERT_TRUE(outcome.exitCode.has_value()) << "ventaro-boot did not end";
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("could not register " + hanging.string()
                                  + ": DllRegisterServer did not return in time and was ended after 1 s\n"),
              std::string::npos)
        << outcome.errors;
    EXPECT_NE(outcome.output.find("registered " + grid.string() + "\n"), std::string::npos) << outcome.output;
    EXPECT_EQ(Registrations(), 1);
    // The registration that was ended is not kept for another boot either.
    EXPECT_TRUE(RunOnceNames().empty());
}

TEST_F(VentaroBootTest, FilesOthersMayChangeAreNeitherMovedNorDeletedAndTheOldOnesStay)
{
    const fs::path open = Folder("open");
    const fs::path alias = folder / "alias";
    fs::create_directory_symlink(system, alias);
    // The installed path is where the old file really lies, and the scheduled path is the one
    // recorded. They differ in effect just for the third case, which goes through the link.
    struct Replacement {
        fs::path waiting;
        fs::path installed;
        fs::path scheduled;
    };
    // In turn, the target's folder is open, the replacement's folder is open, and the target is
    // reached through a symbolic link although its real folder is in order.
    const std::vector<Replacement> replacements = {
        {folder.Write("program/a.txt_temp", "new"), folder.Write("open/a.txt", "old"), open / "a.txt"},
        {folder.Write("open/b.txt_temp", "new"), folder.Write("system/b.txt", "old"), system / "b.txt"},
        {folder.Write("program/c.txt_temp", "new"), folder.Write("system/c.txt", "old"), alias / "c.txt"},
    };
    for (const Replacement& replacement : replacements)
        ASSERT_TRUE(ScheduleReplaceAtBoot(replacement.waiting.string(), replacement.scheduled.string()));
    // A replacement with nothing wrong, recorded last, must still be carried out after the three
    // refusals.
    fs::path trusted = folder.Write("system/d.txt", "old");
    ASSERT_TRUE(ScheduleReplaceAtBoot(folder.Write("program/d.txt_temp", "new").string(), trusted.string()));

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 1);
    for (const Replacement& replacement : replacements) {
        // Read takes names below the test folder, so the leading part of the path is removed
        // first.
        EXPECT_EQ(folder.Read(replacement.installed.lexically_relative(folder.Path())), "old") << replacement.installed;
        EXPECT_TRUE(FileExists(replacement.waiting)) << replacement.waiting;
    }
    EXPECT_EQ(folder.Read("system/d.txt"), "new");
    const std::string othersMay = ": it may be changed by other users (";
    const std::string openFolder = open.string() + " can be written by users other than its owner)";
    const std::string nextBoot = "; left for the next boot\n";
    for (const std::string& line : {
             "did not move " + replacements[0].waiting.string() + " onto " + (open / "a.txt").string() + othersMay
                 + openFolder + nextBoot,
             "did not move " + replacements[1].waiting.string() + " onto " + (system / "b.txt").string() + othersMay
                 + openFolder + nextBoot,
             "did not move " + replacements[2].waiting.string() + " onto " + (alias / "c.txt").string() + othersMay
                 + alias.string() + " is a symbolic link)" + nextBoot,
         })
        EXPECT_NE(outcome.errors.find(line), std::string::npos) << line << "in:\n" << outcome.errors;
    // Kept, so that a boot after the folders were mended carries them out.
    EXPECT_EQ(ReadPendingFileOperations().size(), 2 * replacements.size());
}

TEST_F(VentaroBootTest, LibrariesOthersMayChangeAreNotLoaded)
{
    const fs::path open = Folder("open");
    const fs::path planted = Copy(REGISTERING_COMPONENT, open / "planted.dll");
    // In a folder with the sticky bit, as /tmp has, others may add files but cannot rename or
    // remove those of another owner. A private folder inside it is therefore accepted.
    Folder("shared", fs::perms::all | fs::perms::sticky_bit);
    const fs::path own = Copy(REGISTERING_COMPONENT, Folder("shared/own", fs::perms::owner_all) / "grid.dll");
    fs::create_directory_symlink(program, folder / "alias");
    // The library lies in the program folder, which is in order; the link on the way to it is the
    // sole reason for refusing it.
    const fs::path linked = folder / "alias" / "linked.dll";
    Copy(REGISTERING_COMPONENT, program / "linked.dll");
    for (const fs::path& library : {planted, own, linked})
        WriteRunOnce(library.filename().string(), "RegSvr32.exe /s \"" + library.string() + "\"");

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 1);
    // The mark comes from the library in the private folder, as the other two are refused before
    // they are loaded.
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
    // Refused registrations leave the store, whereas refused moves stay pending for the next boot.
    EXPECT_TRUE(RunOnceNames().empty());
}

TEST_F(VentaroBootTest, FilesOfAnotherUserAreNotUsed)
{
    if (!AsSuperuser())
        GTEST_SKIP() << "only the superuser can give files to another user";
    const uid_t nobody = 65534;
    const fs::path library = Copy(REGISTERING_COMPONENT, program / "theirs.dll");
    WriteRunOnce("Theirs", "RegSvr32.exe /s \"" + library.string() + "\"");
    // Closed to everyone but its owner, so its mode gives no cause for a refusal and the owner
    // alone decides.
    const fs::path theirs = Folder("theirs", fs::perms::owner_all);
    const fs::path target = folder.Write("theirs/a.txt", "old");
    const fs::path waiting = folder.Write("program/a.txt_temp", "new");
    ASSERT_TRUE(ScheduleReplaceAtBoot(waiting.string(), target.string()));
    ASSERT_EQ(chown(library.c_str(), nobody, nobody), 0);
    // Just the folder changes hands, not the file in it, and the expected message names the
    // folder.
    ASSERT_EQ(chown(theirs.c_str(), nobody, nobody), 0);

    CapturedRun outcome = RunBoot();

    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(Registrations(), 0);
    EXPECT_EQ(folder.Read("theirs/a.txt"), "old");
    EXPECT_NE(outcome.errors.find("did not register " + library.string() + ": it may be changed by other users ("
                                  + library.string() + " belongs to user 65534)\n"),
              std::string::npos)
        << outcome.errors;
    EXPECT_NE(outcome.errors.find("did not move " + waiting.string() + " onto " + target.string()
                                  + ": it may be changed by other users (" + theirs.string() + " belongs to user 65534)"),
              std::string::npos)
        << outcome.errors;
}

TEST_F(VentaroBootTest, AJunkStoreIsReadWithoutHarmAndStaysAsItWas)
{
    // The value claims to be a list in hexadecimal but holds no hexadecimal digits, and control
    // bytes follow it.
    const std::string junk = "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager]\n"
                             "\"PendingFileRenameOperations\"=hex(7):zz\n\x01\x02\n";
    folder.Write("registry/HKEY_LOCAL_MACHINE.reg", junk);
    EXPECT_EQ(RunBoot().exitCode, 0);
    // Must match byte for byte: finding nothing to do, the program may not write the store back in
    // a tidied form.
    EXPECT_EQ(folder.Read("registry/HKEY_LOCAL_MACHINE.reg"), junk);
}

} // namespace
