#include "install/InstallFixture.h"
#include "install/ZipFixture.h"

#include "update/install/RollbackRun.h"
#include "update/install/RollbackStore.h"

#include "platform/BootMoves.h"
#include "platform/FileVersion.h"
#include "platform/RegistryStore.h"

#include "support/HeldFiles.h"
#include "support/ScopedVariable.h"

namespace fs = std::filesystem;

namespace {


const std::string RollbackTitle = "Revenire la versiunea anterioara";

class RollbackTest : public InstallFixture {
protected:
    void SetUp() override
    {
        std::ofstream(program / "localupdate.dat", std::ios::binary) << "0|0|0|0|0|0\r\n";
        std::ofstream(program / "Ventaro.exe") << "till 1";
        std::ofstream(program / "a.txt") << "a1";
    }

    // Installs the update numbered by the list's count, whose files replace the old ones.
    void InstallNewest(const std::string& package, int records, const std::vector<PackageMember>& members)
    {
        std::vector<Published> updates;
        for (int i = 1; i < records; ++i)
            updates.push_back({std::to_string(i) + "|d|Sters|x|y", {}});
        updates.push_back({std::to_string(records) + "|d|" + package + "|x|y", members});
        Publish(updates);
        view = RecordingView();
        ASSERT_FALSE(Start());
        ASSERT_TRUE(PressUpdate());
    }

    std::vector<std::string> IndexLines(const fs::path& root) const
    {
        std::vector<std::string> lines;
        std::string index = Read(RollbackIndexFile(root));
        for (size_t at; (at = index.find("\r\n")) != std::string::npos; index.erase(0, at + 2))
            lines.push_back(index.substr(0, at));
        return lines;
    }

    std::optional<ProcessStopped> RollBack(std::deque<MessageAnswer> answers)
    {
        view = RecordingView();
        processes.killed.clear();
        processes.started.clear();
        view.answers = std::move(answers);
        return Start("-rollback");
    }
};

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
    std::ofstream(program / "sub/b.txt") << "b1";
    InstallNewest(GetParam().package, GetParam().records, {{"a.txt", "a2"}, {"sub/b.txt", "b2"}, {"new.txt", "n2"}});
    EXPECT_EQ(Read(program / "a.txt"), "a2");
    if (GetParam().copies) {
        EXPECT_EQ(IndexLines(program), (std::vector<std::string>{(program / "tmpRollBack/a.txt").string(),
                                                                 (program / "tmpRollBack/sub/b.txt").string()}));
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
    std::ofstream(program / "sub/b.txt") << "b1";
    InstallNewest("1-First.upd", 1, {{"a.txt", "a2"}, {"sub/b.txt", "b2"}});
    InstallNewest("2-Second.upd", 2, {{"a.txt", "a3"}});
    EXPECT_EQ(IndexLines(program), (std::vector<std::string>{(program / "tmpRollBack/a.txt").string()}));
    EXPECT_EQ(Read(program / "tmpRollBack/a.txt"), "a2");
    EXPECT_FALSE(fs::exists(program / "tmpRollBack/sub/b.txt"));
}

TEST_F(RollbackTest, PutsTheFilesBackTrimsTheListsAndStartsTheTill)
{
    fs::create_directories(program / "sub");
    std::ofstream(program / "sub/b.txt") << "b1";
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
    std::ofstream(program / "tmpRollBack/a.txt") << "a0";
    std::ofstream(RollbackIndexFile(program)) << (program / "tmpRollBack/a.txt").string() << "\r\n";
    std::ofstream(program / "localupdate.log", std::ios::binary) << "1|a.txt|01.01.2020  10:00:00|1 KB\r\n";
    ASSERT_TRUE(RollBack({MessageAnswer::Yes}));
    EXPECT_EQ(Read(program / "a.txt"), "a0");
    EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");
    EXPECT_EQ(Read(program / "localupdate.log"), "1|a.txt|01.01.2020  10:00:00|1 KB\r\n");

    std::ofstream(program / "localupdate.dat", std::ios::binary) << "1|d|1.upd\r\n2|d|2.upd\r\n";
    std::ofstream(program / "localupdate.log", std::ios::binary) << "1|a|x|1 KB\r\n2|b|x|1 KB\r\n";
    std::ofstream(RollbackIndexFile(program)) << (program / "tmpRollBack/a.txt").string() << "\r\n";
    ASSERT_TRUE(RollBack({MessageAnswer::Yes}));
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1.upd\r\n");
    EXPECT_EQ(Read(program / "localupdate.log"), "1|a|x|1 KB\r\n");

    // Lines end where the list's records end: a lone CR too.
    std::ofstream(program / "localupdate.dat", std::ios::binary) << "1|d|1.upd\r2|d|2.upd\r";
    std::ofstream(program / "localupdate.log", std::ios::binary) << "1|a|x|1 KB\r2|b|x|1 KB\r";
    std::ofstream(RollbackIndexFile(program)) << (program / "tmpRollBack/a.txt").string() << "\r\n";
    ASSERT_TRUE(RollBack({MessageAnswer::Yes}));
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1.upd\r\n");
    EXPECT_EQ(Read(program / "localupdate.log"), "1|a|x|1 KB\r\n");
}

TEST_F(RollbackTest, HeldTargetIsPutBackAtTheNextBootAndTheRestartAsked)
{
    fs::create_directories(RollbackStoreFolder(program) / "Sub");
    fs::create_directories(program / "Sub");
    fs::create_directories(RollbackStoreFolder(system));
    std::ofstream(program / "tmpRollBack/Sub/a.dll") << "old a";
    std::ofstream(program / "tmpRollBack/c.txt") << "old c";
    std::ofstream(system / "tmpRollBack/grid.ocx") << "old grid";
    std::ofstream(program / "Sub/a.dll") << "new a";
    std::ofstream(system / "grid.ocx") << "new grid";
    std::ofstream(RollbackIndexFile(program))
        << (program / "tmpRollBack/Sub/a.dll").string() << "\r\n" << (program / "tmpRollBack/c.txt").string() << "\r\n";
    std::ofstream(RollbackIndexFile(system)) << (system / "tmpRollBack/grid.ocx").string() << "\r\n";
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
    EXPECT_EQ(RunOnceValue("VentaroUpdate1"), "RegSvr32.exe /s \"" + (program / "Sub/a.dll").string() + "\"" + '\0');
    EXPECT_EQ(RunOnceValue("VentaroUpdate2"), "RegSvr32.exe /s \"" + (system / "grid.ocx").string() + "\"" + '\0');
    std::vector<PendingFileOperation> pending = ReadPendingFileOperations();
    EXPECT_NE(std::find(pending.begin(), pending.end(),
                        PendingFileOperation{(program / "tmpRollBack/Sub/a.dll").string(), (program / "Sub/a.dll").string()}),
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
    std::ofstream(program / "tmpRollBack/a.txt") << "old a";
    std::ofstream(program / "b.txt") << "kept b";
    std::ofstream(root / "victim.txt") << "victim";
    std::ofstream(RollbackIndexFile(program))
        << (program / "tmpRollBack/../../victim.txt").string() << "\r\n"
        << (root / "victim.txt").string() << "\r\n"
        << (program / "tmpRollBack/b.txt").string() << "\r\n"
        << "  " << (program / "tmpRollBack/a.txt").string() << ",junk\r\n"
        << (program / "tmpRollBack/a.txt").string() << "\r\n";
    ASSERT_TRUE(RollBack({MessageAnswer::Yes}));
    EXPECT_EQ(Read(root / "victim.txt"), "victim");
    // No copy: the file stays as it is.
    EXPECT_EQ(Read(program / "b.txt"), "kept b");
    EXPECT_EQ(Read(program / "a.txt"), "old a");
}

TEST_F(RollbackTest, AFailedNewestUpdateKeepsItsCopiesForTheRunThatInstallsIt)
{
    std::ofstream(program / "b.txt") << "b1";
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
    EXPECT_EQ(IndexLines(program), (std::vector<std::string>{(program / "tmpRollBack/a.txt").string(),
                                                             (program / "tmpRollBack/b.txt").string()}));
    EXPECT_EQ(Read(program / "tmpRollBack/a.txt"), "a1");
    EXPECT_EQ(Read(program / "tmpRollBack/b.txt"), "b1");
    EXPECT_FALSE(fs::exists(program / "tmpRollBack/c.txt"));
    EXPECT_FALSE(fs::exists(program / "tmpRollBack.new"));
    EXPECT_FALSE(fs::exists(program / "tmpRollBack.added"));
}

TEST_F(RollbackTest, ARunWithCopiesInOneStoreRetiresTheOtherStoresIndex)
{
    fs::create_directories(RollbackStoreFolder(system));
    std::ofstream(system / "tmpRollBack/grid.ocx") << "older run";
    std::ofstream(RollbackIndexFile(system)) << (system / "tmpRollBack/grid.ocx").string() << "\r\n";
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
        std::ofstream(source / GetParam().broken) << "<html>Not Found</html>";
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
    EXPECT_EQ(IndexLines(program), std::vector<std::string>{(program / "tmpRollBack/a.txt").string()});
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

TEST_F(RollbackTest, AFileWhoseCopyCannotBeKeptIsNotReplacedAndItsUpdateFails)
{
    ShowDebugList();
    HoldFileInUse(program / "tmpRollBack.new/a.txt");
    Publish({{"1|d|1-First.upd|x|y", {{"new.txt", "n2"}, {"a.txt", "a2"}}}});
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    ReleaseHeldFiles();
    EXPECT_EQ(Read(program / "a.txt"), "a1");
    EXPECT_FALSE(fs::exists(program / "a.txt_temp"));
    std::vector<std::string> lines = DebugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Can't keep a copy of the file " + (program / "a.txt").string()), lines.end());
    EXPECT_NE(std::find(view.messages.begin(), view.messages.end(),
                        MessageBoxText{"Eroare", MessageIcon::Error, MessageButtons::Ok, "Eroare extractare !"}),
              view.messages.end());
    EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");
    EXPECT_FALSE(fs::exists(RollbackIndexFile(program)));
}

// A file the rollback could not put back, made so before it starts.
struct PutBackFault {
    const char* name;
    std::function<void(const fs::path& program)> damage;
};

class PutBackFaults : public RollbackTest, public ::testing::WithParamInterface<PutBackFault> {};

TEST_P(PutBackFaults, EndTheRollbackWithABoxNamingThemAndAFailingExitCode)
{
    fs::create_directories(RollbackStoreFolder(program));
    std::ofstream(program / "tmpRollBack/a.txt") << "a0";
    std::ofstream(program / "tmpRollBack/b.txt") << "b0";
    std::ofstream(program / "b.txt") << "b1";
    std::ofstream(RollbackIndexFile(program))
        << (program / "tmpRollBack/a.txt").string() << "\r\n" << (program / "tmpRollBack/b.txt").string() << "\r\n";
    std::ofstream(program / "localupdate.dat", std::ios::binary) << "1|d|1.upd\r\n2|d|2.upd\r\n";
    std::ofstream(program / "localupdate.log", std::ios::binary) << "1|a|x|1 KB\r\n2|b|x|1 KB\r\n";
    ScopedVariable registry{"VENTARO_REGISTRY_DIR", (root / "not a folder/registry").string()};
    std::ofstream(root / "not a folder") << "";
    GetParam().damage(program);
    std::optional<ProcessStopped> stopped = RollBack({MessageAnswer::Yes});
    ReleaseHeldFiles();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->killedByName);
    EXPECT_EQ(stopped->exitCode, FailedExitCode);
    EXPECT_EQ(view.messages.back(),
              (MessageBoxText{RollbackTitle, MessageIcon::Error, MessageButtons::Ok,
                              "Revenire incompleta !\r\nNu au fost restaurate:\r\n" + (program / "b.txt").string()}));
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
                                   [](const fs::path& program) { fs::remove(program / "tmpRollBack/b.txt"); }},
                      PutBackFault{"InUseAndNoStoreForTheBoot",
                                   [](const fs::path& program) { HoldFileInUse(program / "b.txt"); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
