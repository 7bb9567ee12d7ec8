#include "install/UpdateRunFixture.h"

#include "update/install/RollbackStore.h"
#include "update/startup/FileSize.h"
#include "update/startup/RunEnd.h"
#include "update/startup/RunJournal.h"

#include "install/FileSizeLimit.h"

#include "support/HeldFiles.h"
#include "support/ScopedVariable.h"

#include "platform/BootMoves.h"
#include "platform/FileOps.h"

namespace fs = std::filesystem;

namespace {

TEST_F(UpdateRunTest, TwoUpdatesFromAFolderAreInstalledRecordedAndTheTillStarted)
{
    Publish(TwoUpdates());
    ASSERT_FALSE(Start());
    EXPECT_EQ(view.Text(Element::statUp), "2 update-uri disponibile .");
    std::optional<ProcessStopped> stopped = PressUpdate();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->killedByName);

    EXPECT_EQ(Read(program / "Ventaro.exe"), "till 7");
    EXPECT_EQ(FilePermissions(program / "Ventaro.exe"), 0755u);
    EXPECT_EQ(Read(program / "a.txt"), "a7");
    EXPECT_EQ(Read(program / "sub/b.txt"), "b8");
    EXPECT_EQ(Read(program / "c.txt"), "c8");
    EXPECT_EQ(Read(program / "localupdate.dat"), Read(source / "index.dat"));
    EXPECT_EQ(HistoryLinesWritten(),
              (std::vector<std::string>{"7|Ventaro.exe ? a.txt ? sub/b.txt|15.12.2008  10:27:31|" + FileSize(source / "7-Fixes.upd"),
                                        "8|c.txt ? sub/b.txt ? d.txt|15.12.2008  10:27:31|" + FileSize(source / "8-More.upd")}));
    EXPECT_EQ(view.Text(Element::statUp), "Update complet !");
    EXPECT_EQ(view.Text(Element::lblStep), "");
    EXPECT_EQ(view.Text(Element::UpdateCaption), "Update Ventaro");
    std::vector<std::string> steps;
    for (const std::string& call : view.calls)
        if (call.starts_with("SetText lblStep "))
            steps.push_back(call.substr(16));
    EXPECT_EQ(steps, (std::vector<std::string>{"Total 0 din 2", "Total 1 din 2", "Total 2 din 2", ""}));
    EXPECT_EQ(view.messages.back(), CompleteBox);
    EXPECT_EQ(processes.killed.front(), "Ventaro.exe");
    EXPECT_EQ(processes.started, (std::vector<fs::path>{program / "Ventaro.exe"}));
    for (const char* leftover : {"index.dat", "7-Fixes.upd", "8-More.upd", "updaterun.journal", "localupdate.bak"})
        EXPECT_FALSE(fs::exists(program / leftover)) << leftover;
    // The window went behind and took no input while the box closed by itself.
    auto at = [this](const std::string& call) {
        return std::find(view.calls.begin(), view.calls.end(), call) - view.calls.begin();
    };
    EXPECT_LT(at("SendWindowToBack"), at("DisableWindow"));
    EXPECT_LT(at("DisableWindow"), at("TimedMessage 5000 Ventaro Update: Update complet !"));
    EXPECT_LT(at("TimedMessage 5000 Ventaro Update: Update complet !"), at("EnableWindow"));
    EXPECT_LT(at("EnableWindow"), at("BringWindowToFront"));
}

TEST_F(UpdateRunTest, AFailedUpdateStopsTheRunAndIsOfferedAgain)
{
    std::vector<Published> updates = TwoUpdates();
    updates.push_back({"9|d|9-Last.upd|x|y", {{"e.txt", "e9"}}});
    Publish(updates);
    // The second update's package is no archive.
    std::ofstream(source / "8-More.upd") << "<html>Not Found</html>";
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "a.txt"), "a7");
    EXPECT_FALSE(fs::exists(program / "e.txt"));
    EXPECT_EQ(Read(program / "localupdate.dat"), "6|d|6-Old.upd|x|y\r\n7|d|7-Fixes.upd|Fix^ bonuri|http://info/7\r\n");
    EXPECT_EQ(HistoryLinesWritten().size(), 1u);
    EXPECT_NE(std::find(view.messages.begin(), view.messages.end(), ExtractionError), view.messages.end());
    EXPECT_EQ(std::find(view.messages.begin(), view.messages.end(), CompleteBox), view.messages.end());
    EXPECT_EQ(processes.started, (std::vector<fs::path>{program / "Ventaro.exe"}));

    // The next start offers the failed update and those after it, and completes them.
    WritePackage(source / "8-More.upd", {{"c.txt", "c8"}});
    view = RecordingView();
    ASSERT_FALSE(Start());
    EXPECT_EQ(view.ListLines(Element::lstUpdate), (std::vector<std::string>{"8-More", "9-Last"}));
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "e.txt"), "e9");
    EXPECT_EQ(Read(program / "localupdate.dat"), Read(source / "index.dat"));
    EXPECT_EQ(HistoryLinesWritten().size(), 3u) << Read(program / "localupdate.log");
}

TEST_F(UpdateRunTest, AFullDiskHalfWayThroughAPackageFailsItsUpdate)
{
    Publish({{"7|d|7-Fixes.upd|x|y", {{"small.txt", "small"}, {"big.bin", std::string(64 * 1024, 'x')}}}});
    ASSERT_FALSE(Start());
    {
        FileSizeLimit full(32 * 1024);
        ASSERT_TRUE(PressUpdate());
    }
    EXPECT_EQ(Read(program / "small.txt"), "small");
    EXPECT_FALSE(fs::exists(program / "big.bin"));
    EXPECT_EQ(Read(program / "localupdate.dat"), "6|d|6-Old.upd|x|y\r\n");
    EXPECT_NE(std::find(view.messages.begin(), view.messages.end(), ExtractionError), view.messages.end());
}

TEST_F(UpdateRunTest, MembersNotInstalledMakeTheUpdateFail)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& package)> damage;
    };
    for (const Case& damage : std::vector<Case>{
             {"MissingPackage", [](const fs::path& package) { fs::remove(package); }},
             {"BadChecksum",
              [this](const fs::path& package) {
                  // Inside the first member's deflated data.
                  std::string bytes = Read(package);
                  bytes[40] ^= 0x55;
                  std::ofstream(package, std::ios::binary) << bytes;
              }},
             {"CutShort",
              [](const fs::path& package) { fs::resize_file(package, fs::file_size(package) / 2); }}}) {
        std::ofstream(program / "localupdate.dat", std::ios::binary) << "6|d|6-Old.upd|x|y\r\n";
        Publish({{"7|d|7-Fixes.upd|x|y", {{"a.txt", std::string(5000, 'a')}, {"b.txt", std::string(5000, 'b')}}}});
        damage.damage(source / "7-Fixes.upd");
        view = RecordingView();
        ASSERT_FALSE(Start()) << damage.name;
        ASSERT_TRUE(PressUpdate()) << damage.name;
        EXPECT_EQ(Read(program / "localupdate.dat"), "6|d|6-Old.upd|x|y\r\n") << damage.name;
        EXPECT_NE(std::find(view.messages.begin(), view.messages.end(), ExtractionError), view.messages.end())
            << damage.name;
        EXPECT_FALSE(fs::exists(program / "localupdate.log")) << damage.name;
    }
}

// A wrong package field ends the run at it; what came before it is recorded.
TEST_F(UpdateRunTest, AListTheRunCannotUseEndsItAfterRecordingWhatWasInstalled)
{
    for (std::string field : {"...", "   ", "../7-Fixes.upd", "a/b.upd", "App.ini"}) {
        std::ofstream(program / "localupdate.dat", std::ios::binary) << "6|d|6-Old.upd|x|y\r\n";
        std::filesystem::remove(program / "localupdate.log");
        Publish({{"7|d|7-Fixes.upd|x|y", {{"a.txt", "a7"}}}, {"8|d|" + field + "|x|y", {}}});
        view = RecordingView();
        ASSERT_FALSE(Start()) << field;
        ASSERT_TRUE(PressUpdate()) << field;
        EXPECT_NE(std::find(view.messages.begin(), view.messages.end(),
                            MessageBoxText{"Ventaro Update", MessageIcon::Error, MessageButtons::Ok, "Eroare Lista Update !"}),
                  view.messages.end())
            << field;
        EXPECT_EQ(Read(program / "localupdate.dat"), "7|d|7-Fixes.upd|x|y\r\n") << field;
        EXPECT_FALSE(fs::exists(program / "index.dat")) << field;
        EXPECT_FALSE(fs::exists(root / "7-Fixes.upd")) << field;
    }
}

TEST_F(UpdateRunTest, UnsafeMemberNamesWriteNothingOutsideTheProgramFolder)
{
    fs::create_directories(root / "outside");
    fs::create_symlink(root / "outside", program / "link");
    Publish({{"7|d|7-Fixes.upd|x|y",
              {{"../x.txt", "x"}, {"a/../../y.txt", "y"}, {(root / "abs.txt").string(), "abs"}, {"link/z.txt", "z"},
               {"fine.txt", "fine"}}}});
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    EXPECT_FALSE(fs::exists(root / "x.txt"));
    EXPECT_FALSE(fs::exists(root / "y.txt"));
    EXPECT_FALSE(fs::exists(root / "abs.txt"));
    EXPECT_TRUE(fs::is_empty(root / "outside"));
    EXPECT_EQ(Read(program / "fine.txt"), "fine");
    // Skipped names are not failures: the update is recorded.
    EXPECT_EQ(Read(program / "localupdate.dat"), Read(source / "index.dat"));
}

TEST_F(UpdateRunTest, ReupdateInstallsTheLastUpdateAgainWithoutHistory)
{
    std::ofstream(program / "localupdate.dat", std::ios::binary) << "6|d|6-Old.upd|x|y\r\n7|d|7-Fixes.upd|x|y\r\n";
    std::ofstream(program / "localupdate.log", std::ios::binary) << "7|a.txt|01.01.2020  10:00:00|1 KB\r\n";
    Publish({{"6|d|6-Old.upd|x|y", {}}, {"7|d|7-Fixes.upd|x|y", {{"a.txt", "a7"}}}});
    std::ofstream(program / "a.txt") << "broken";
    view.answers = {MessageAnswer::Yes};
    std::optional<ProcessStopped> stopped = Start("-reupdate");
    ASSERT_TRUE(stopped);
    EXPECT_EQ(Read(program / "a.txt"), "a7");
    EXPECT_EQ(Read(program / "localupdate.dat"), "6|d|6-Old.upd|x|y\r\n7|d|7-Fixes.upd|x|y\r\n");
    EXPECT_EQ(Read(program / "localupdate.log"), "7|a.txt|01.01.2020  10:00:00|1 KB\r\n");
    for (const char* leftover : {"localupdate.bak", "index.dat"})
        EXPECT_FALSE(fs::exists(program / leftover)) << leftover;
    EXPECT_EQ(std::find(view.messages.begin(), view.messages.end(), CompleteBox), view.messages.end());
    // No rollback copies are made when an update is applied again.
    EXPECT_FALSE(fs::exists(RollbackIndexFile(program)));
}

TEST_F(UpdateRunTest, TheListRecordedIsTheListInstalledFrom)
{
    // The package brings an "index.dat" of its own; the source changes its list meanwhile.
    Publish({{"6|d|6-Old.upd|x|y", {}}, {"7|d|7-Fixes.upd|x|y", {{"index.dat", "99|d|99.upd\r\n"}, {"a.txt", "a7"}}}});
    std::string installedFrom = Read(source / "index.dat");
    ASSERT_FALSE(Start());
    std::ofstream(source / "index.dat", std::ios::binary) << "<html>changed</html>";
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "localupdate.dat"), installedFrom);
}

TEST_F(UpdateRunTest, WithdrawnNumbersAndOldPackagesLeaveNoTrace)
{
    Publish({{"7|d|7-Fixes.upd|x|y", {{"a.txt", "a7"}}}});
    std::ofstream(program / "7-Fixes.upd") << "an old download";
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "a.txt"), "a7");
    EXPECT_FALSE(fs::exists(program / "7-Fixes.upd"));
}

TEST_F(UpdateRunTest, DebugListIsSavedWhenShown)
{
    Publish({{"7|d|7-Fixes.upd|x|y", {{"a.txt", "a7"}}}});
    WriteSettings(source.string(), "Log=1\r\n");
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    std::string log = Read(program / "UpdateDebugger.log");
    EXPECT_NE(log.find("\r\n   --> Update: 7-Fixes.upd\r\nCopy - a.txt\r\n"), std::string::npos);
}

const MessageBoxText RestartQuestion = {"Ventaro Update", MessageIcon::Question, MessageButtons::YesNo,
                                        "Pentru finalizarea actualizarii este necesara restartarea sistemului !\r\nRestartati?"};

// A file the recording writes that cannot be written, made so after the window was filled,
// and mended for the start after it.
struct RecordingFault {
    const char* name;
    const char* file;
    bool installs;
    std::function<void(const fs::path& program)> damage;
    std::function<void(const fs::path& program)> repair;
};

class RecordingFaults : public UpdateRunTest, public ::testing::WithParamInterface<RecordingFault> {};

TEST_P(RecordingFaults, EndInAnErrorBoxNamingTheFileAndAFailingExitCode)
{
    const RecordingFault& fault = GetParam();
    std::ofstream(program / "a.txt") << "a6";
    Publish(NewestUpdate({{"a.txt", "a7"}, {"b.txt", "b7"}}));
    ASSERT_FALSE(Start());
    fault.damage(program);
    std::optional<ProcessStopped> stopped = PressUpdateAsOrdinaryUser();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->killedByName);
    EXPECT_EQ(stopped->exitCode, FailedExitCode);
    EXPECT_TRUE(Shown(UnwrittenFilesMessage({program / fault.file})));
    EXPECT_FALSE(Shown(CompleteBox));
    EXPECT_NE(view.Text(Element::statUp), "Update complet !");
    EXPECT_EQ(Read(program / "a.txt"), fault.installs ? "a7" : "a6");
    EXPECT_EQ(processes.started, (std::vector<fs::path>{program / "Ventaro.exe"}));

    // Mended, the next start finishes the recording, or installs the update again.
    fault.repair(program);
    view = RecordingView();
    ASSERT_TRUE(StartAndUpdate());
    EXPECT_TRUE(std::none_of(view.messages.begin(), view.messages.end(),
                             [](const MessageBoxText& message) { return message.title == "Eroare"; }));
    EXPECT_EQ(Read(program / "localupdate.dat"), Read(source / "index.dat"));
    std::vector<std::string> history = HistoryLinesWritten();
    EXPECT_EQ(std::count_if(history.begin(), history.end(), [](const std::string& line) { return line.starts_with("7|a.txt ? b.txt|"); }),
              1);
    EXPECT_EQ(Read(RollbackIndexFile(program)), (program / "tmpRollBack/a.txt").string() + "\r\n");
    EXPECT_EQ(Read(program / "tmpRollBack/a.txt"), "a6");
    EXPECT_FALSE(fs::exists(program / "updaterun.journal"));
}

void PutFolderInTheWay(const fs::path& file)
{
    fs::remove(file);
    fs::create_directories(file / "in the way");
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordingFaults,
    ::testing::Values(
        RecordingFault{"LocalList", "localupdate.dat", true,
                       [](const fs::path& program) { PutFolderInTheWay(program / "localupdate.dat"); },
                       [](const fs::path& program) { fs::remove_all(program / "localupdate.dat"); }},
        RecordingFault{"History", "localupdate.log", true,
                       [](const fs::path& program) {
                           // Unreadable, so that the records already in it cannot be kept.
                           std::ofstream(program / "localupdate.log") << "6|old.txt|01.01.2020  10:00:00|1 KB\r\n";
                           fs::permissions(program / "localupdate.log", fs::perms::owner_write);
                       },
                       [](const fs::path& program) { fs::permissions(program / "localupdate.log", fs::perms(0644)); }},
        RecordingFault{"RollbackStore", "tmpRollBack/tmpRollBackIndex.log", true,
                       [](const fs::path& program) {
                           // An older run's store that cannot be taken away.
                           fs::create_directories(program / "tmpRollBack/sub");
                           std::ofstream(program / "tmpRollBack/sub/old.txt") << "old";
                           fs::permissions(program / "tmpRollBack/sub", fs::perms(0555));
                       },
                       [](const fs::path& program) { fs::permissions(program / "tmpRollBack/sub", fs::perms(0755)); }},
        RecordingFault{"Journal", "updaterun.journal", false,
                       [](const fs::path& program) { PutFolderInTheWay(program / "updaterun.journal"); },
                       [](const fs::path& program) { fs::remove_all(program / "updaterun.journal"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A registry store where a file in use cannot be left for the next boot.
struct DeferralFault {
    const char* name;
    std::function<fs::path(const fs::path& root)> store;
};

class DeferralFaults : public UpdateRunTest, public ::testing::WithParamInterface<DeferralFault> {};

TEST_P(DeferralFaults, LeaveTheUpdateToBeOfferedAgainWithoutItsTempFile)
{
    std::ofstream(program / "held.dll") << "old held";
    Publish({{"7|d|7-Fixes.upd|x|y", {{"a.txt", "a7"}, {"held.dll", "new held"}}}});
    ScopedVariable store{"VENTARO_REGISTRY_DIR", GetParam().store(root.Path()).string()};
    ASSERT_FALSE(Start());
    HoldFileInUse(program / "held.dll");
    testing::internal::CaptureStderr();
    std::optional<ProcessStopped> stopped = PressUpdateAsOrdinaryUser();
    std::string errors = testing::internal::GetCapturedStderr();
    ReleaseHeldFiles();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->exitCode, 0);
    std::string line = "Can't leave the file " + (program / "held.dll").string() + " for the next boot";
    std::vector<std::string> debugLines = DebugLines();
    EXPECT_NE(std::find(debugLines.begin(), debugLines.end(), line), debugLines.end());
    EXPECT_NE(errors.find("update.exe: " + line + " ("), std::string::npos) << errors;
    EXPECT_EQ(Read(program / "localupdate.dat"), "6|d|6-Old.upd|x|y\r\n");
    EXPECT_FALSE(fs::exists(program / "localupdate.log"));
    EXPECT_FALSE(fs::exists(program / "held.dll_temp"));
    EXPECT_EQ(Read(program / "held.dll"), "old held");
    EXPECT_FALSE(Shown(RestartQuestion));
    EXPECT_FALSE(Shown(CompleteBox));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, DeferralFaults,
    ::testing::Values(DeferralFault{"Missing",
                                    [](const fs::path& root) {
                                        // Its folder cannot be made: a file stands where it would be.
                                        std::ofstream(root / "not a folder") << "";
                                        return root / "not a folder/registry";
                                    }},
                      DeferralFault{"ReadOnly",
                                    [](const fs::path& root) {
                                        fs::create_directories(root / "read-only");
                                        fs::permissions(root / "read-only", fs::perms(0555));
                                        return root / "read-only";
                                    }},
                      DeferralFault{"WithoutRunOnceKey",
                                    [](const fs::path& root) {
                                        fs::create_directories(root / "bare");
                                        std::ofstream(root / "bare/HKEY_LOCAL_MACHINE.reg", std::ios::binary)
                                            << "REGEDIT4\r\n\r\n"
                                               "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager]\r\n\r\n";
                                        return root / "bare";
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateRunTest, AReupdateWhosePackageFailsLeavesTheUpdateOffered)
{
    std::ofstream(program / "localupdate.dat", std::ios::binary) << "6|d|6-Old.upd|x|y\r\n7|d|7-Fixes.upd|x|y\r\n";
    Publish({{"6|d|6-Old.upd|x|y", {}}, {"7|d|7-Fixes.upd|x|y", {}}});
    std::ofstream(source / "7-Fixes.upd") << "<html>Not Found</html>";
    view.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(Start("-reupdate"));
    EXPECT_TRUE(Shown(ExtractionError));
    EXPECT_EQ(Read(program / "localupdate.dat"), "6|d|6-Old.upd|x|y\r\n");
    EXPECT_FALSE(fs::exists(program / "localupdate.bak"));

    view = RecordingView();
    ASSERT_FALSE(Start());
    EXPECT_EQ(view.ListLines(Element::lstUpdate), std::vector<std::string>{"7-Fixes"});
}

TEST_F(UpdateRunTest, ARunKilledWhileItRecordedAsksForTheRestartItsFilesWaitFor)
{
    Publish({{"7|d|7-Fixes.upd|x|y", {}}});
    std::ofstream(program / "held.txt_temp") << "new held";
    RunJournal journal;
    journal.stage = RunJournal::Stage::Recording;
    journal.serverListBytes = journal.localListBytes = "7|d|7-Fixes.upd|x|y\r\n";
    journal.deferredAppFiles = {(program / "held.txt").string()};
    ASSERT_TRUE(ScheduleReplaceAtBoot((program / "held.txt_temp").string(), (program / "held.txt").string()));
    ASSERT_TRUE(WriteRunJournal(program / "updaterun.journal", journal));
    view.answers = {MessageAnswer::Yes};
    std::optional<ProcessStopped> stopped = Start();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(view.messages, std::vector<MessageBoxText>{RestartQuestion});
    EXPECT_EQ(processes.restarts, 1);
    EXPECT_EQ(Read(program / "localupdate.dat"), "7|d|7-Fixes.upd|x|y\r\n");
    EXPECT_FALSE(fs::exists(program / "updaterun.journal"));
}

} // namespace
