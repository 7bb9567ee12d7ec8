#include "install/UpdateRunFixture.h"

#include "update/install/RollbackStore.h"
#include "update/startup/FileSize.h"
#include "update/startup/RunEnd.h"
#include "update/startup/RunJournal.h"


#include "support/SystemText.h"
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
    EXPECT_EQ(Read(program / "a.txt"), "a7");
    EXPECT_EQ(Read(program / "sub/b.txt"), "b8");
    EXPECT_EQ(Read(program / "c.txt"), "c8");
    EXPECT_EQ(Read(program / "localupdate.dat"), Read(source / "index.dat"));
    EXPECT_EQ(HistoryLinesWritten(),
              (std::vector<std::string>{SystemText("7|Ventaro.exe ? a.txt ? sub/b.txt|15.12.2008  10:27:31|") + FileSize(source / "7-Fixes.upd"),
                                        SystemText("8|c.txt ? sub/b.txt ? d.txt|15.12.2008  10:27:31|") + FileSize(source / "8-More.upd")}));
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
    std::ofstream(source / "8-More.upd", std::ios::binary) << "<html>Not Found</html>";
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

// Each kind of damage is done after Publish, so the list still offers the update and the fault
// comes to light during the run. Cutting the file in half takes away the end record, which an
// archive has at its end.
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
                  // A local header takes 30 bytes and the name a.txt another 5. With no extra
                  // field the data starts at byte 35, and byte 40 is well inside it.
                  bytes[40] ^= 0x55;
                  std::ofstream(package, std::ios::binary) << bytes;
              }},
             {"CutShort",
              [](const fs::path& package) { fs::resize_file(package, fs::file_size(package) / 2); }}}) {
        // Puts the till back to update 6, so that each round starts from the same state.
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
    // Dots alone, blanks alone, two fields with a separator and one file that is not a .upd.
    // Update 7 before them is good, so it must be installed in each round.
    for (std::string field : {"...", "   ", "../7-Fixes.upd", "a/b.upd", "App.ini"}) {
        std::ofstream(program / "localupdate.dat", std::ios::binary) << "6|d|6-Old.upd|x|y\r\n";
        // Removes the history left by the round before.
        std::filesystem::remove(program / "localupdate.log");
        Publish({{"7|d|7-Fixes.upd|x|y", {{"a.txt", "a7"}}}, {"8|d|" + field + "|x|y", {}}});
        view = RecordingView();
        ASSERT_FALSE(Start()) << field;
        ASSERT_TRUE(PressUpdate()) << field;
        EXPECT_NE(std::find(view.messages.begin(), view.messages.end(),
                            MessageBoxText{"Ventaro Update", MessageIcon::Error, MessageButtons::Ok, "Eroare Lista Update !"}),
                  view.messages.end())
            << field;
        // The record now starts at 7, not 6: it is taken from the published list, which has no
        // line for 6, and not added to the old record.
        EXPECT_EQ(Read(program / "localupdate.dat"), "7|d|7-Fixes.upd|x|y\r\n") << field;
        EXPECT_FALSE(fs::exists(program / "index.dat")) << field;
        // This is where "../7-Fixes.upd" would land if it were joined to the program folder.
        EXPECT_FALSE(fs::exists(root / "7-Fixes.upd")) << field;
    }
}

TEST_F(UpdateRunTest, ReupdateInstallsTheLastUpdateAgainWithoutHistory)
{
    std::ofstream(program / "localupdate.dat", std::ios::binary) << "6|d|6-Old.upd|x|y\r\n7|d|7-Fixes.upd|x|y\r\n";
    std::ofstream(program / "localupdate.log", std::ios::binary) << "7|a.txt|01.01.2020  10:00:00|1 KB\r\n";
    Publish({{"6|d|6-Old.upd|x|y", {}}, {"7|d|7-Fixes.upd|x|y", {{"a.txt", "a7"}}}});
    std::ofstream(program / "a.txt", std::ios::binary) << "broken";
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
    // Kept before the source list is overwritten, for the comparison at the end.
    std::string installedFrom = Read(source / "index.dat");
    ASSERT_FALSE(Start());
    // Start has already fetched the list. A second fetch during the run would record this text,
    // and the package's own index.dat would record number 99.
    std::ofstream(source / "index.dat", std::ios::binary) << "<html>changed</html>";
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "localupdate.dat"), installedFrom);
}

TEST_F(UpdateRunTest, WithdrawnNumbersAndOldPackagesLeaveNoTrace)
{
    Publish({{"7|d|7-Fixes.upd|x|y", {{"a.txt", "a7"}}}});
    std::ofstream(program / "7-Fixes.upd", std::ios::binary) << "an old download";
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
    // The saved list names the package and then has one "Copy - " line for the installed member.
    EXPECT_NE(log.find("\r\n   --> Update: 7-Fixes.upd\r\nCopy - a.txt\r\n"), std::string::npos);
}

// A file the recording writes that cannot be written, made so after the window was filled,
// and mended for the start after it.
TEST_P(RecordingFaults, EndInAnErrorBoxNamingTheFileAndAFailingExitCode)
{
    const RecordingFault& fault = GetParam();
    std::ofstream(program / "a.txt", std::ios::binary) << "a6";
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
    EXPECT_EQ(Read(RollbackIndexFile(program)), TextOf(program / "tmpRollBack/a.txt") + "\r\n");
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
        RecordingFault{"Journal", "updaterun.journal", false,
                       [](const fs::path& program) { PutFolderInTheWay(program / "updaterun.journal"); },
                       [](const fs::path& program) { fs::remove_all(program / "updaterun.journal"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateRunTest, AReupdateWhosePackageFailsLeavesTheUpdateOffered)
{
    std::ofstream(program / "localupdate.dat", std::ios::binary) << "6|d|6-Old.upd|x|y\r\n7|d|7-Fixes.upd|x|y\r\n";
    Publish({{"6|d|6-Old.upd|x|y", {}}, {"7|d|7-Fixes.upd|x|y", {}}});
    std::ofstream(source / "7-Fixes.upd", std::ios::binary) << "<html>Not Found</html>";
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
    std::ofstream(program / "held.txt_temp", std::ios::binary) << "new held";
    RunJournal journal;
    journal.stage = RunJournal::Stage::Recording;
    journal.serverListBytes = journal.localListBytes = "7|d|7-Fixes.upd|x|y\r\n";
    journal.deferredAppFiles = {TextOf(program / "held.txt")};
    ASSERT_TRUE(ScheduleReplaceAtBoot(TextOf(program / "held.txt_temp"), TextOf(program / "held.txt")));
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
