#include "update/startup/RevisionPass.h"
#include "update/startup/RunEnd.h"
#include "update/startup/StartupDriver.h"

#include "startup/UpdaterFixture.h"

namespace {

// The local list has numbers 1 to 3 installed; the source raises revisions.
class RevisionPassTest : public UpdaterFixture {
protected:
    void SetUp() override
    {
        std::ofstream(program / "localupdate.dat", std::ios::binary)
            << "1|d|1-a.upd|x|y\r\n2|d|2-b.upd|x|y|1\r\n3|d|3-c.upd|x|y\r\n";
        std::ofstream(program / "Ventaro.exe", std::ios::binary) << "program";
        WriteSettings(source.string());
        for (std::string name : {"1-a.upd", "2-b.upd", "3-c.upd"})
            WritePackage(source / name, {{name + ".txt", "new " + name}});
    }

    void PublishRevisions(const std::string& index)
    {
        std::ofstream(source / "index.dat", std::ios::binary) << index;
    }

    std::optional<ProcessStopped> Load()
    {
        return Run([this] { Form_Load(updater); });
    }
};

const MessageBoxText RevisionQuestion = {"Ventaro Update", MessageIcon::Question, MessageButtons::YesNo,
                                         "Aveti update-uri disponibile . Doriti descarcarea lor ?"};

TEST_F(RevisionPassTest, OneQuestionForSeveralRaisedRevisionsInstalledInListOrder)
{
    std::string index = "1|d|1-a.upd|x|y\r\n2|d|2-b.upd|x|y|2\r\n3|d|3-c.upd|x|y|3\r\n";
    PublishRevisions(index);
    view.answers = {MessageAnswer::Yes};
    processes.runningNames = {"Ventaro.exe"};
    std::optional<ProcessStopped> stopped = Load();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(view.messages, (std::vector<MessageBoxText>{RevisionQuestion}));
    EXPECT_EQ(extracted, (std::vector<std::string>{"2-b.upd", "3-c.upd"}));
    EXPECT_EQ(Read(program / "2-b.upd.txt"), "new 2-b.upd");
    EXPECT_EQ(Read(program / "3-c.upd.txt"), "new 3-c.upd");
    EXPECT_FALSE(std::filesystem::exists(program / "1-a.upd.txt"));
    EXPECT_FALSE(std::filesystem::exists(program / "2-b.upd"));
    EXPECT_EQ(processes.killed, (std::vector<std::string>{"Ventaro.exe", "Ventaro.exe"}));
    // Each close of the point-of-sale program is followed by a second's wait.
    EXPECT_GE(clock.Milliseconds(), 1000u + 2000u);
    EXPECT_EQ(Read(program / "localupdate.dat"), index);
    EXPECT_FALSE(std::filesystem::exists(program / "index.dat"));
    // Nothing was offered, so the updater ends after starting the point-of-sale program.
    EXPECT_EQ(processes.started, (std::vector<std::filesystem::path>{program / "Ventaro.exe"}));
}

TEST_F(RevisionPassTest, NoEndsTheProgramWithNothingInstalled)
{
    PublishRevisions("1|d|1-a.upd|x|y|2\r\n2|d|2-b.upd|x|y\r\n3|d|3-c.upd|x|y\r\n");
    view.answers = {MessageAnswer::No};
    std::optional<ProcessStopped> stopped = Load();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(extracted.empty());
    EXPECT_TRUE(processes.started.empty());
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1-a.upd|x|y\r\n2|d|2-b.upd|x|y|1\r\n3|d|3-c.upd|x|y\r\n");
}

TEST_F(RevisionPassTest, AFailedReinstallKeepsItsLocalRecord)
{
    // The second package does not arrive, the third does not open, the first is not a name.
    std::filesystem::remove(source / "2-b.upd");
    std::ofstream(source / "3-c.upd", std::ios::binary) << "<html>not an archive</html>";
    PublishRevisions("1|d|../1-a.upd|x|y|2\r\n2|d|2-b.upd|x|y|2\r\n3|d|3-c.upd|x|y|2\r\n4|d|Sters\r\n");
    view.answers = {MessageAnswer::Yes};
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Load());
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1-a.upd|x|y\r\n2|d|2-b.upd|x|y|1\r\n3|d|3-c.upd|x|y\r\n4|d|Sters\r\n");
    EXPECT_FALSE(std::filesystem::exists(root / "1-a.upd"));
    EXPECT_FALSE(std::filesystem::exists(program / "3-c.upd"));
    // Which package was not had, and why, for the question that comes back at every start.
    std::vector<std::string> debugLines = view.ListLines(Element::List1);
    for (const std::string& line : {std::string("../1-a.upd: not a plain file name"),
                                    "2-b.upd: cannot copy 2-b.upd from " + source.string(),
                                    std::string("3-c.upd: not an archive that opens")}) {
        EXPECT_NE(std::find(debugLines.begin(), debugLines.end(), line), debugLines.end()) << line;
        EXPECT_NE(errors.find("update.exe: " + line + " ("), std::string::npos) << errors;
    }

    // The next start asks again.
    view = RecordingView();
    view.answers = {MessageAnswer::Yes};
    WritePackage(source / "2-b.upd", {{"2.txt", "two"}});
    ASSERT_TRUE(Load());
    EXPECT_EQ(view.messages, (std::vector<MessageBoxText>{RevisionQuestion}));
    EXPECT_EQ(Read(program / "2.txt"), "two");
}

TEST_F(RevisionPassTest, FailedExtractionEndsWithTheErrorAndThePointOfSaleProgramStarted)
{
    PublishRevisions("1|d|1-a.upd|x|y|2\r\n2|d|2-b.upd|x|y|2\r\n");
    updater.modes.extractPackage = [](Updater&, const std::filesystem::path&, bool) { return PackageExtraction::Failed; };
    view.answers = {MessageAnswer::Yes};
    std::optional<ProcessStopped> stopped = Load();
    ASSERT_TRUE(stopped);
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(view.messages[1], (MessageBoxText{"Eroare", MessageIcon::Error, MessageButtons::Ok, "Eroare extractare !"}));
    EXPECT_FALSE(std::filesystem::exists(program / "1-a.upd"));
    EXPECT_EQ(processes.started, (std::vector<std::filesystem::path>{program / "Ventaro.exe"}));
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1-a.upd|x|y\r\n2|d|2-b.upd|x|y|1\r\n3|d|3-c.upd|x|y\r\n");
}

TEST_F(RevisionPassTest, NothingRaisedOrNothingInstalledAsksNothing)
{
    PublishRevisions("1|d|1-a.upd|x|y|1\r\n2|d|2-b.upd|x|y\r\n");
    EXPECT_TRUE(Load());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(extracted.empty());

    std::ofstream(program / "localupdate.dat", std::ios::binary) << "0|0|0|0|0|0\r\n";
    PublishRevisions("0|0|0|0|0|5\r\n");
    EXPECT_TRUE(Load());
    EXPECT_TRUE(view.messages.empty());
}

// Lists where no revision was raised, or where the local list reaches past the server's.
struct RevisionCase {
    const char* name;
    std::string local;
    std::optional<std::string> server; // nothing: "index.dat" does not arrive
    bool asks;
    std::string recorded;
};

class RevisionCases : public RevisionPassTest, public ::testing::WithParamInterface<RevisionCase> {};

TEST_P(RevisionCases, KeepWhatWasNotReinstalled)
{
    std::ofstream(program / "localupdate.dat", std::ios::binary) << GetParam().local;
    if (GetParam().server)
        PublishRevisions(*GetParam().server);
    view.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(Load());
    EXPECT_EQ(view.messages.size(), GetParam().asks ? 1u : 0u);
    EXPECT_EQ(Read(program / "localupdate.dat"), GetParam().recorded);
}

const std::string ThreeInstalled = "1|d|1-a.upd|x|y\r\n2|d|2-b.upd|x|y\r\n3|d|3-c.upd|x|y|0\r\n";

INSTANTIATE_TEST_SUITE_P(
    Lists, RevisionCases,
    ::testing::Values(RevisionCase{"ListDidNotArrive", ThreeInstalled, std::nullopt, false, ThreeInstalled},
                      RevisionCase{"LocalRevisionNotANumber", "1|d|1-a.upd|x|y|x\r\n", "1|d|1-a.upd|x|y|1\r\n", false,
                                   "1|d|1-a.upd|x|y|x\r\n"},
                      RevisionCase{"LocalRecordsPastTheServerList", ThreeInstalled, "1|d|1-a.upd|x|y\r\n2|d|2-b.upd|x|y|2\r\n",
                                   true, "1|d|1-a.upd|x|y\r\n2|d|2-b.upd|x|y|2\r\n3|d|3-c.upd|x|y|0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RevisionPassTest, ALocalListThatCannotBeWrittenEndsWithItsBoxAndAFailingExitCode)
{
    PublishRevisions("1|d|1-a.upd|x|y\r\n2|d|2-b.upd|x|y|2\r\n3|d|3-c.upd|x|y\r\n");
    auto extract = updater.modes.extractPackage;
    updater.modes.extractPackage = [this, extract](Updater& shown, const std::filesystem::path& package, bool progress) {
        PackageExtraction extraction = extract(shown, package, progress);
        std::filesystem::remove(program / "localupdate.dat");
        std::filesystem::create_directories(program / "localupdate.dat/in the way");
        return extraction;
    };
    view.answers = {MessageAnswer::Yes};
    std::optional<ProcessStopped> stopped = Load();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->exitCode, FailedExitCode);
    EXPECT_EQ(view.messages.back(), UnwrittenFilesMessage({program / "localupdate.dat"}));
    EXPECT_EQ(processes.started, (std::vector<std::filesystem::path>{program / "Ventaro.exe"}));
}

} // namespace
