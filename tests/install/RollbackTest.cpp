#include "install/RollbackFixture.h"
#include "install/ZipFixture.h"

#include "update/install/RollbackRun.h"
#include "update/install/RollbackStore.h"

#include "platform/BootMoves.h"
#include "platform/FileVersion.h"

#include "support/SystemText.h"
#include "support/HeldFiles.h"

namespace fs = std::filesystem;

namespace {

struct CopyCase {
    const char* name;
    std::string package;
    int records;
    bool copies;
};

class RollbackCopies : public RollbackTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(RollbackCopies, AreKeptOnlyForTheNewestPublishedUpdate)
{
    fs::create_directories(program / "sub");
    std::ofstream(program / "sub/b.txt", std::ios::binary) << "b1";
    InstallNewest(GetParam().package, GetParam().records, {{"a.txt", "a2"}, {"sub/b.txt", "b2"}, {"new.txt", "n2"}});
    EXPECT_EQ(Read(program / "a.txt"), "a2");
    if (GetParam().copies) {
        EXPECT_EQ(IndexLines(program), (std::vector<std::string>{TextOf(program / "tmpRollBack/a.txt"),
                                                                 TextOf(program / "tmpRollBack/sub/b.txt")}));
        EXPECT_EQ(Read(program / "tmpRollBack/a.txt"), "a1");
        EXPECT_EQ(Read(program / "tmpRollBack/sub/b.txt"), "b1");
    } else {
        EXPECT_FALSE(fs::exists(RollbackStoreFolder(program)));
    }
    EXPECT_FALSE(fs::exists(program / "tmpRollBack.new"));
}

INSTANTIATE_TEST_SUITE_P(Packages, RollbackCopies,
                         ::testing::Values(CopyCase{"NumberIsTheListsCount", "12-Fixes.upd", 12, true},
                                           CopyCase{"OlderThanTheListsCount", "12-Fixes.upd", 14, false},
                                           CopyCase{"NoLeadingNumber", "Update-12.upd", 12, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RollbackTest, TwoRunsInARowKeepOnlyTheSecondRunsStore)
{
    fs::create_directories(program / "sub");
    std::ofstream(program / "sub/b.txt", std::ios::binary) << "b1";
    InstallNewest("1-First.upd", 1, {{"a.txt", "a2"}, {"sub/b.txt", "b2"}});
    InstallNewest("2-Second.upd", 2, {{"a.txt", "a3"}});
    EXPECT_EQ(IndexLines(program), (std::vector<std::string>{TextOf(program / "tmpRollBack/a.txt")}));
    EXPECT_EQ(Read(program / "tmpRollBack/a.txt"), "a2");
    EXPECT_FALSE(fs::exists(program / "tmpRollBack/sub/b.txt"));
}

TEST_F(RollbackTest, PutsTheFilesBackTrimsTheListsAndStartsTheTill)
{
    fs::create_directories(program / "sub");
    std::ofstream(program / "sub/b.txt", std::ios::binary) << "b1";
    InstallNewest("1-First.upd", 1, {{"a.txt", "a2"}, {"sub/b.txt", "b2"}, {"Ventaro.exe", "till 2"}});
    std::string history = Read(program / "localupdate.log");
    ASSERT_FALSE(history.empty());
    std::optional<ProcessStopped> stopped = RollBack({MessageAnswer::Yes});
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->killedByName);
    EXPECT_EQ(view.messages,
              (std::vector<MessageBoxText>{
                  {RollbackTitle, MessageIcon::Question, MessageButtons::YesNo, "Atentie Ventaro se inchide !\r\nContinuati?"},
                  {RollbackTitle, MessageIcon::Information, MessageButtons::Ok, "Revenirea la versiunea anterioara finalizata!"}}));
    EXPECT_EQ(Read(program / "a.txt"), "a1");
    EXPECT_EQ(Read(program / "sub/b.txt"), "b1");
    EXPECT_EQ(Read(program / "Ventaro.exe"), "till 1");
    EXPECT_EQ(Read(program / "localupdate.dat"), "");
    EXPECT_EQ(Read(program / "localupdate.log"), "");
    EXPECT_FALSE(fs::exists(RollbackIndexFile(program)));
    EXPECT_TRUE(fs::exists(program / "tmpRollBack/a.txt"));
    EXPECT_EQ(processes.killed, (std::vector<std::string>{"Ventaro.exe", "update.exe"}));
    EXPECT_EQ(processes.started, (std::vector<fs::path>{program / "Ventaro.exe"}));

    // The index is gone: a second rollback is impossible.
    stopped = RollBack({MessageAnswer::Yes});
    ASSERT_TRUE(stopped);
    EXPECT_EQ(view.messages, (std::vector<MessageBoxText>{{"Eroare", MessageIcon::Error, MessageButtons::Ok,
                                                            "Nu se poate face revenire la versiunea anterioara !"}}));
}

TEST_F(RollbackTest, RefusedRollbackChangesNothing)
{
    InstallNewest("1-First.upd", 1, {{"a.txt", "a2"}});
    std::optional<ProcessStopped> stopped = RollBack({MessageAnswer::No});
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->killedByName);
    EXPECT_EQ(Read(program / "a.txt"), "a2");
    EXPECT_TRUE(fs::exists(RollbackIndexFile(program)));
}

TEST_F(RollbackTest, ListOfThirteenBytesKeepsBothFiles)
{
    fs::create_directories(RollbackStoreFolder(program));
    std::ofstream(program / "tmpRollBack/a.txt", std::ios::binary) << "a0";
    std::ofstream(RollbackIndexFile(program), std::ios::binary) << TextOf(program / "tmpRollBack/a.txt") << "\r\n";
    std::ofstream(program / "localupdate.log", std::ios::binary) << "1|a.txt|01.01.2020  10:00:00|1 KB\r\n";
    ASSERT_TRUE(RollBack({MessageAnswer::Yes}));
    EXPECT_EQ(Read(program / "a.txt"), "a0");
    EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");
    EXPECT_EQ(Read(program / "localupdate.log"), "1|a.txt|01.01.2020  10:00:00|1 KB\r\n");

    std::ofstream(program / "localupdate.dat", std::ios::binary) << "1|d|1.upd\r\n2|d|2.upd\r\n";
    std::ofstream(program / "localupdate.log", std::ios::binary) << "1|a|x|1 KB\r\n2|b|x|1 KB\r\n";
    std::ofstream(RollbackIndexFile(program), std::ios::binary) << TextOf(program / "tmpRollBack/a.txt") << "\r\n";
    ASSERT_TRUE(RollBack({MessageAnswer::Yes}));
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1.upd\r\n");
    EXPECT_EQ(Read(program / "localupdate.log"), "1|a|x|1 KB\r\n");

    // Lines end where the list's records end: a lone CR too.
    std::ofstream(program / "localupdate.dat", std::ios::binary) << "1|d|1.upd\r2|d|2.upd\r";
    std::ofstream(program / "localupdate.log", std::ios::binary) << "1|a|x|1 KB\r2|b|x|1 KB\r";
    std::ofstream(RollbackIndexFile(program), std::ios::binary) << TextOf(program / "tmpRollBack/a.txt") << "\r\n";
    ASSERT_TRUE(RollBack({MessageAnswer::Yes}));
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1.upd\r\n");
    EXPECT_EQ(Read(program / "localupdate.log"), "1|a|x|1 KB\r\n");
}

TEST_F(RollbackTest, HeldTargetIsPutBackAtTheNextBootAndTheRestartAsked)
{
    fs::create_directories(RollbackStoreFolder(program) / "Sub");
    fs::create_directories(program / "Sub");
    fs::create_directories(RollbackStoreFolder(system));
    std::ofstream(program / "tmpRollBack/Sub/a.dll", std::ios::binary) << "old a";
    std::ofstream(program / "tmpRollBack/c.txt", std::ios::binary) << "old c";
    std::ofstream(system / "tmpRollBack/grid.ocx", std::ios::binary) << "old grid";
    std::ofstream(program / "Sub/a.dll", std::ios::binary) << "new a";
    std::ofstream(system / "grid.ocx", std::ios::binary) << "new grid";
    std::ofstream(RollbackIndexFile(program), std::ios::binary)
        << TextOf(program / "tmpRollBack/Sub/a.dll") << "\r\n" << TextOf(program / "tmpRollBack/c.txt") << "\r\n";
    std::ofstream(RollbackIndexFile(system), std::ios::binary) << TextOf(system / "tmpRollBack/grid.ocx") << "\r\n";
    HoldFileInUse(program / "Sub/a.dll");
    HoldFileInUse(system / "grid.ocx");
    std::uint64_t before = clock.Milliseconds();
    std::optional<ProcessStopped> stopped = RollBack({MessageAnswer::Yes, MessageAnswer::Yes});
    ReleaseHeldFiles();
    ASSERT_TRUE(stopped);
    EXPECT_GE(clock.Milliseconds() - before, 2 * 4000u);
    EXPECT_EQ(Read(program / "c.txt"), "old c");
    EXPECT_EQ(Read(program / "Sub/a.dll"), "new a");
    // One count for the whole rollback: the system folder's file does not take the first name again.
    EXPECT_EQ(RunOnceValue("VentaroUpdate1"), "RegSvr32.exe /s \"" + TextOf(program / "Sub/a.dll") + "\"" + '\0');
    EXPECT_EQ(RunOnceValue("VentaroUpdate2"), "RegSvr32.exe /s \"" + TextOf(system / "grid.ocx") + "\"" + '\0');
    std::vector<PendingFileOperation> pending = ReadPendingFileOperations();
    EXPECT_NE(std::find(pending.begin(), pending.end(),
                        PendingFileOperation{TextOf(program / "tmpRollBack/Sub/a.dll"), TextOf(program / "Sub/a.dll")}),
              pending.end());
    EXPECT_EQ(view.messages.back(),
              (MessageBoxText{RollbackTitle, MessageIcon::Question, MessageButtons::YesNo,
                              "Pentru a finaliza revenirea la versiunea anterioara este necesara restartarea sistemului "
                              "!\r\nRestartati?"}));
    EXPECT_EQ(processes.restarts, 1);
    EXPECT_TRUE(processes.started.empty());
}

TEST_F(RollbackTest, IndexLinesOutsideTheStoreOrWithoutACopyArePassedOver)
{
    fs::create_directories(RollbackStoreFolder(program));
    std::ofstream(program / "tmpRollBack/a.txt", std::ios::binary) << "old a";
    std::ofstream(program / "b.txt", std::ios::binary) << "kept b";
    std::ofstream(root / "victim.txt", std::ios::binary) << "victim";
    std::ofstream(RollbackIndexFile(program), std::ios::binary)
        << TextOf(program / "tmpRollBack/../../victim.txt") << "\r\n"
        << TextOf(root / "victim.txt") << "\r\n"
        << TextOf(program / "tmpRollBack/b.txt") << "\r\n"
        << "  " << TextOf(program / "tmpRollBack/a.txt") << ",junk\r\n"
        << TextOf(program / "tmpRollBack/a.txt") << "\r\n";
    ASSERT_TRUE(RollBack({MessageAnswer::Yes}));
    EXPECT_EQ(Read(root / "victim.txt"), "victim");
    // No copy: the file stays as it is.
    EXPECT_EQ(Read(program / "b.txt"), "kept b");
    EXPECT_EQ(Read(program / "a.txt"), "old a");
}

TEST_F(RollbackTest, AFailedNewestUpdateKeepsItsCopiesForTheRunThatInstallsIt)
{
    std::ofstream(program / "b.txt", std::ios::binary) << "b1";
    Publish({{"1|d|1-First.upd|x|y", {}}});
    // Its last member fails its checksum: the first is in place and the second added when
    // the update fails.
    FixtureArchive broken;
    broken.members = {{.name = "a.txt", .content = "a2"}, {.name = "c.txt", .content = "c2"},
                      {.name = "b.txt", .content = "b2", .localCrc = 0x1234}};
    std::ofstream(source / "1-First.upd", std::ios::binary) << BuildArchive(broken).bytes;
    view = RecordingView();
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "a.txt"), "a2");
    EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");
    EXPECT_FALSE(fs::exists(RollbackIndexFile(program)));

    InstallNewest("1-First.upd", 1, {{"a.txt", "a2"}, {"c.txt", "c2"}, {"b.txt", "b2"}});
    EXPECT_EQ(Read(program / "b.txt"), "b2");
    // The copies are of the files before the first attempt; the added file has none.
    EXPECT_EQ(IndexLines(program), (std::vector<std::string>{TextOf(program / "tmpRollBack/a.txt"),
                                                             TextOf(program / "tmpRollBack/b.txt")}));
    EXPECT_EQ(Read(program / "tmpRollBack/a.txt"), "a1");
    EXPECT_EQ(Read(program / "tmpRollBack/b.txt"), "b1");
    EXPECT_FALSE(fs::exists(program / "tmpRollBack/c.txt"));
    EXPECT_FALSE(fs::exists(program / "tmpRollBack.new"));
    EXPECT_FALSE(fs::exists(program / "tmpRollBack.added"));
}

TEST_F(RollbackTest, ARunWithCopiesInOneStoreRetiresTheOtherStoresIndex)
{
    fs::create_directories(RollbackStoreFolder(system));
    std::ofstream(system / "tmpRollBack/grid.ocx", std::ios::binary) << "older run";
    std::ofstream(RollbackIndexFile(system), std::ios::binary) << TextOf(system / "tmpRollBack/grid.ocx") << "\r\n";
    InstallNewest("1-First.upd", 1, {{"a.txt", "a2"}});
    EXPECT_TRUE(fs::exists(RollbackIndexFile(program)));
    EXPECT_FALSE(fs::exists(RollbackIndexFile(system)));
}

// A second run that records an update and keeps no rollback copy of its own.
struct RunWithoutCopies {
    const char* name;
    std::vector<std::pair<std::string, std::vector<PackageMember>>> updates;
    const char* broken; // a package that is no archive, or nullptr
};

class RunsWithoutCopies : public RollbackTest, public ::testing::WithParamInterface<RunWithoutCopies> {};

TEST_P(RunsWithoutCopies, RetireTheIndexOfTheRunBefore)
{
    InstallNewest("1-First.upd", 1, {{"a.txt", "a2"}});
    ASSERT_TRUE(fs::exists(RollbackIndexFile(program)));
    std::vector<Published> updates;
    for (const auto& [record, members] : GetParam().updates)
        updates.push_back({record, members});
    Publish(updates);
    if (GetParam().broken)
        std::ofstream(source / GetParam().broken, std::ios::binary) << "<html>Not Found</html>";
    view = RecordingView();
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    ASSERT_NE(Read(program / "localupdate.dat"), "1|d|1-First.upd|x|y\r\n");
    EXPECT_FALSE(fs::exists(RollbackIndexFile(program)));

    // So the rollback cannot put back the first run's files under the second run's line.
    std::string a = Read(program / "a.txt");
    ASSERT_TRUE(RollBack({MessageAnswer::Yes}));
    EXPECT_EQ(view.messages.back().text, "Nu se poate face revenire la versiunea anterioara !");
    EXPECT_EQ(Read(program / "a.txt"), a);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunsWithoutCopies,
    ::testing::Values(RunWithoutCopies{"NewestOnlyAddsFiles",
                                       {{"1|d|1-First.upd|x|y", {}}, {"2|d|2-Second.upd|x|y", {{"new.txt", "n2"}}}},
                                       nullptr},
                      RunWithoutCopies{"NewestWithdrawn",
                                       {{"1|d|1-First.upd|x|y", {}}, {"2|d|2-Second.upd|x|y", {{"a.txt", "a3"}}}, {"3|d|Sters|x|y", {}}},
                                       nullptr},
                      RunWithoutCopies{"FailedAtTheNewest",
                                       {{"1|d|1-First.upd|x|y", {}}, {"2|d|2-Second.upd|x|y", {{"a.txt", "a3"}}}, {"3|d|3-Third.upd|x|y", {}}},
                                       "3-Third.upd"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first member of the package is installed, the last fails its checksum.
std::string FailingPackage(const std::vector<PackageMember>& installed)
{
    FixtureArchive broken;
    for (const PackageMember& member : installed)
        broken.members.push_back({.name = member.name, .content = member.content});
    broken.members.push_back({.name = "z.txt", .content = "z", .localCrc = 0x1234});
    return BuildArchive(broken).bytes;
}

TEST_F(RollbackTest, CopiesGatheredForAFailedUpdateAreNotTakenForANewerOne)
{
    Publish({{"1|d|1-First.upd|x|y", {}}});
    std::ofstream(source / "1-First.upd", std::ios::binary) << FailingPackage({{"a.txt", "a2"}});
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    ASSERT_EQ(Read(program / "a.txt"), "a2");

    // Meanwhile a newer update was published: its copies are of the files before it.
    Publish({{"1|d|1-First.upd|x|y", {{"a.txt", "a2"}, {"z.txt", "z"}}}, {"2|d|2-Second.upd|x|y", {{"a.txt", "a3"}}}});
    view = RecordingView();
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "a.txt"), "a3");
    EXPECT_EQ(IndexLines(program), std::vector<std::string>{TextOf(program / "tmpRollBack/a.txt")});
    EXPECT_EQ(Read(program / "tmpRollBack/a.txt"), "a2");
}

TEST_F(RollbackTest, AGatheredCopyNeverBringsBackAnOlderComponent)
{
    CopyComponent(GRID_V1000, system / "grid.ocx");
    Publish({{"1|d|1-First.upd|x|y", {}}});
    std::ofstream(source / "1-First.upd", std::ios::binary) << FailingPackage({{"grid.ocx", ComponentBytes(GRID_V1002)}});
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    ASSERT_EQ(GetFileVersionText(system / "grid.ocx"), "1.0.0.2");

    // The same update, now with the older component.
    Publish({{"1|d|1-First.upd|x|y", {{"grid.ocx", ComponentBytes(GRID_V1000)}}}});
    view = RecordingView();
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(GetFileVersionText(system / "grid.ocx"), "1.0.0.2");
    EXPECT_FALSE(fs::exists(program / "grid.ocx_temp"));
}

TEST_P(PutBackFaults, EndTheRollbackWithABoxNamingThemAndAFailingExitCode)
{
    fs::create_directories(RollbackStoreFolder(program));
    std::ofstream(program / "tmpRollBack/a.txt", std::ios::binary) << "a0";
    std::ofstream(program / "tmpRollBack/b.txt", std::ios::binary) << "b0";
    std::ofstream(program / "b.txt", std::ios::binary) << "b1";
    std::ofstream(RollbackIndexFile(program), std::ios::binary)
        << TextOf(program / "tmpRollBack/a.txt") << "\r\n" << TextOf(program / "tmpRollBack/b.txt") << "\r\n";
    std::ofstream(program / "localupdate.dat", std::ios::binary) << "1|d|1.upd\r\n2|d|2.upd\r\n";
    std::ofstream(program / "localupdate.log", std::ios::binary) << "1|a|x|1 KB\r\n2|b|x|1 KB\r\n";
    std::shared_ptr<void> boot = GetParam().bootStore ? GetParam().bootStore(root.Path()) : nullptr;
    GetParam().damage(program);
    std::optional<ProcessStopped> stopped = RollBack({MessageAnswer::Yes});
    ReleaseHeldFiles();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->killedByName);
    EXPECT_EQ(stopped->exitCode, FailedExitCode);
    EXPECT_EQ(view.messages.back(),
              (MessageBoxText{RollbackTitle, MessageIcon::Error, MessageButtons::Ok,
                              "Revenire incompleta !\r\nNu au fost restaurate:\r\n" + TextOf(program / "b.txt")}));
    // The rest is done: the other file is back, the lists trimmed, the till started, the
    // other updaters ended.
    EXPECT_EQ(Read(program / "a.txt"), "a0");
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1.upd\r\n");
    EXPECT_EQ(Read(program / "localupdate.log"), "1|a|x|1 KB\r\n");
    EXPECT_FALSE(fs::exists(RollbackIndexFile(program)));
    EXPECT_EQ(processes.started, (std::vector<fs::path>{program / "Ventaro.exe"}));
    EXPECT_EQ(processes.killed, (std::vector<std::string>{"Ventaro.exe", "update.exe"}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PutBackFaults,
    ::testing::Values(PutBackFault{"CopyMissing",
                                   [](const fs::path& program) { fs::remove(program / "tmpRollBack/b.txt"); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
