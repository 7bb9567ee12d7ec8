#include "update/startup/SelfUpdate.h"

#include "startup/UpdaterFixture.h"

#include "platform/FileVersion.h"
#include "support/HeldFiles.h"

#include <sstream>

namespace {

class SelfUpdateTest : public UpdaterFixture {
protected:
    void SetUp() override
    {
        updater.state.UpdateSource = source.string();
        updater.state.SourceIsFolder = true;
    }

    // Publishes an updater of that version, in "updatever.dat" and "update_new.zip".
    void PublishUpdater(const std::string& version, std::array<std::uint16_t, 4> words)
    {
        std::ofstream(source / "updatever.dat", std::ios::binary) << "[Update]\r\nVersion=" << version << "\r\n";
        std::filesystem::path built = root / "Update_New.exe";
        WriteVersionedProgram(built, words);
        WritePackage(source / "update_new.zip", {{"Update_New.exe", Read(built)}});
    }

    std::optional<ProcessStopped> Check()
    {
        return Run([this] { SelfUpdate(updater); });
    }
};

struct VersionCase {
    const char* name;
    std::array<std::uint16_t, 4> installed;
    std::string published;
    std::array<std::uint16_t, 4> brought;
    bool started;
};

class PublishedVersions : public SelfUpdateTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(PublishedVersions, OnlyANewerUpdaterTakesOver)
{
    WriteVersionedProgram(program / "update.exe", GetParam().installed);
    PublishUpdater(GetParam().published, GetParam().brought);
    std::optional<ProcessStopped> stopped = Check();
    EXPECT_EQ(stopped.has_value(), GetParam().started);
    if (GetParam().started) {
        EXPECT_EQ(processes.started, (std::vector<std::filesystem::path>{program / "Update_New.exe"}));
    } else {
        EXPECT_TRUE(processes.started.empty());
        // What could not take over is not left to be started by a later run.
        EXPECT_FALSE(std::filesystem::exists(program / "Update_New.exe"));
    }
    std::ostringstream shown;
    for (std::uint16_t word : GetParam().installed)
        shown << (shown.tellp() ? "." : "") << word;
    EXPECT_EQ(view.Text(Element::lblUpdateVersion), "Ver. " + shown.str());
}

INSTANTIATE_TEST_SUITE_P(
    Versions, PublishedVersions,
    ::testing::Values(VersionCase{"LastGroupCountsAsANumber", {1, 0, 0, 9}, "1.0.0.10", {1, 0, 0, 10}, true},
                      VersionCase{"SecondGroupCountsAsANumber", {1, 10, 0, 0}, "1.9.0.0", {1, 9, 0, 0}, false},
                      VersionCase{"EqualVersions", {1, 2, 3, 4}, "1.2.3.4", {1, 2, 3, 4}, false},
                      VersionCase{"PublishedButNotReallyNewer", {1, 0, 0, 0}, "2.0.0.0", {1, 0, 0, 0}, false},
                      VersionCase{"VersionWithThreeParts", {1, 0, 0, 0}, "2.0.0", {2, 0, 0, 0}, false},
                      VersionCase{"VersionThatIsNoNumber", {1, 0, 0, 0}, "<html>", {2, 0, 0, 0}, false},
                      VersionCase{"EmptyVersion", {1, 0, 0, 0}, "", {2, 0, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelfUpdateTest, ArchiveThatDoesNotTakeOverIsNotStartedTwice)
{
    PublishUpdater("2.0.0.0", {1, 0, 0, 0});
    EXPECT_FALSE(Check());
    EXPECT_FALSE(Check());
    EXPECT_TRUE(processes.started.empty());
    EXPECT_EQ(extracted, (std::vector<std::string>{"update_new.zip", "update_new.zip"}));
}

TEST_F(SelfUpdateTest, OldFilesOfAnEarlierAttemptAreNotTakenForTheNewOnes)
{
    PublishUpdater("2.0.0.0", {2, 0, 0, 0});
    std::filesystem::remove(source / "update_new.zip");
    WriteVersionedProgram(program / "Update_New.exe", {9, 0, 0, 0});
    std::ofstream(program / "update_new.zip", std::ios::binary) << "old";
    EXPECT_FALSE(Check());
    EXPECT_TRUE(processes.started.empty());
    EXPECT_FALSE(std::filesystem::exists(program / "Update_New.exe"));
}

TEST_F(SelfUpdateTest, UpdaterWithoutVersionOrWithoutPublishedVersionStays)
{
    std::ofstream(program / "update.exe", std::ios::binary) << "no version here";
    PublishUpdater("2.0.0.0", {2, 0, 0, 0});
    EXPECT_FALSE(Check());
    EXPECT_TRUE(extracted.empty());
    EXPECT_EQ(view.Text(Element::lblUpdateVersion), "Ver. ");

    WriteVersionedProgram(program / "update.exe", {1, 0, 0, 0});
    std::filesystem::remove(source / "updatever.dat");
    EXPECT_FALSE(Check());
    EXPECT_TRUE(extracted.empty());
    EXPECT_FALSE(std::filesystem::exists(program / "updatever.dat"));
}

TEST_F(SelfUpdateTest, MissingUpdaterIsWarnedAboutAndCountsAsTheOldest)
{
    std::filesystem::remove(program / "update.exe");
    updater.ownPath = program / "Updater-copy.exe";
    WriteVersionedProgram(updater.ownPath, {1, 0, 0, 0});
    PublishUpdater("1.0.0.1", {1, 0, 0, 1});
    ASSERT_TRUE(Check());
    ASSERT_FALSE(view.messages.empty());
    EXPECT_EQ(view.messages[0], (MessageBoxText{"Atentie", MessageIcon::Exclamation, MessageButtons::Ok,
                                                "Nu gasesc " + TextOfPath(program) + TextPathSeparator + "update.exe !"}));
    EXPECT_EQ(view.Text(Element::lblUpdateVersion), "Ver. 0.0.0.0");
    EXPECT_EQ(processes.started, (std::vector<std::filesystem::path>{program / "Update_New.exe"}));
}

TEST_F(SelfUpdateTest, FailedExtractionEndsWithTheError)
{
    PublishUpdater("2.0.0.0", {2, 0, 0, 0});
    updater.modes.extractPackage = [](Updater&, const std::filesystem::path&, bool) { return PackageExtraction::Failed; };
    std::optional<ProcessStopped> stopped = Check();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(view.messages, (std::vector<MessageBoxText>{{"Eroare", MessageIcon::Error, MessageButtons::Ok,
                                                           "Eroare extractare !"}}));
    EXPECT_TRUE(std::filesystem::exists(program / "update_new.zip"));
}

TEST_F(SelfUpdateTest, ReplacementTakesOverTheNameInAnyLetterCase)
{
    updater.ownPath = program / "UPDATE_NEW.EXE";
    WriteVersionedProgram(updater.ownPath, {1, 0, 0, 5});
    std::ofstream(program / "update_new.zip", std::ios::binary) << "fetched";
    std::ofstream(program / "updatever.dat", std::ios::binary) << "fetched";
    std::uint64_t before = clock.Milliseconds();
    EXPECT_FALSE(Check());
    EXPECT_EQ(updater.ownPath, program / "update.exe");
    EXPECT_EQ(GetFileVersionText(program / "update.exe"), "1.0.0.5");
    EXPECT_FALSE(std::filesystem::exists(program / "UPDATE_NEW.EXE"));
    EXPECT_FALSE(std::filesystem::exists(program / "update_new.zip"));
    EXPECT_TRUE(processes.killed.empty());
    // The old file went away at the first attempt: only the settling waits passed.
    EXPECT_LT(clock.Milliseconds() - before, 1000u + 250u + 1000u);
    EXPECT_EQ(view.Text(Element::lblUpdateVersion), "Ver. 1.0.0.5");
}

TEST_F(SelfUpdateTest, OldUpdaterThatWillNotGoIsKilledInTheLastAttempt)
{
    updater.ownPath = program / "Update_New.exe";
    WriteVersionedProgram(updater.ownPath, {1, 0, 0, 5});
    HoldFileInUse(program / "update.exe");
    std::uint64_t before = clock.Milliseconds();
    EXPECT_FALSE(Check());
    ReleaseHeldFiles();
    EXPECT_EQ(processes.killed, (std::vector<std::string>{"update.exe"}));
    EXPECT_GE(clock.Milliseconds() - before, 100u * 1000u + 200u + 500u);
    // The name could not be taken while the old file stayed: this copy keeps its own.
    EXPECT_EQ(updater.ownPath, program / "Update_New.exe");
    EXPECT_TRUE(std::filesystem::exists(program / "update.exe"));
}

TEST_F(SelfUpdateTest, NoOldUpdaterLeavesTheAttemptsAtOnce)
{
    std::filesystem::remove(program / "update.exe");
    updater.ownPath = program / "Update_New.exe";
    WriteVersionedProgram(updater.ownPath, {1, 0, 0, 5});
    std::uint64_t before = clock.Milliseconds();
    EXPECT_FALSE(Check());
    EXPECT_LT(clock.Milliseconds() - before, 1000u);
    EXPECT_TRUE(std::filesystem::exists(program / "update.exe"));
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(SelfUpdateTest, ReplacementWithoutItsOwnFileNeverDeletesTheOldOne)
{
    updater.ownPath = program / "Update_New.exe";
    EXPECT_FALSE(Check());
    EXPECT_EQ(GetFileVersionText(program / "update.exe"), "1.0.0.0");
}

TEST(FourPartVersionTest, OnlyFourNumbers)
{
    for (const char* good : {"1.0.0.0", "1.2.3.40000", "2.3.4.-25536"})
        EXPECT_TRUE(IsFourPartVersion(good)) << good;
    for (const char* bad : {"", "1.0.0", "1.0.0.0.0", "1..0.0", "1.0.0.x", "1.0.0.0 ", "-.1.1.1", "a.b.c.d"})
        EXPECT_FALSE(IsFourPartVersion(bad)) << bad;
}

} // namespace
