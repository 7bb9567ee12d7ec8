#include "install/InstallFixture.h"

#include "update/install/LocalUpdate.h"
#include "update/startup/UpdateRecord.h"

#include "platform/BootMoves.h"
#include "support/SystemText.h"
#include "support/HeldFiles.h"

namespace fs = std::filesystem;

namespace {

// The source cannot be reached; a stick with a copy of it is at hand.
class LocalUpdateTest : public InstallFixture {
protected:
    void SetUp() override
    {
        WriteSettings(TextOf(root / "unreachable"));
        std::ofstream(program / "localupdate.dat", std::ios::binary) << "1|d|1-a.upd|x|y\r\n";
        std::ofstream(program / "Ventaro.exe", std::ios::binary) << "till";
        stick = root / "Stick Ventaro";
        fs::create_directories(stick);
    }

    void OnStick(const std::vector<std::pair<std::string, std::vector<PackageMember>>>& updates)
    {
        std::string index;
        for (const auto& [record, members] : updates) {
            index += record + "\r\n";
            if (!members.empty())
                WritePackage(stick / ParseUpdateRecord(record).package, members);
        }
        std::ofstream(stick / "index.dat", std::ios::binary) << index;
    }

    // Opens the settings state, then ticks "Actualizare locala" and picks the folder.
    std::optional<ProcessStopped> Choose(const std::string& folder)
    {
        if (std::optional<ProcessStopped> stopped = Start("-updatelocal"))
            return stopped;
        view.folders = {folder};
        view.SetChecked(Element::chkCheck1, true);
        return Run([this] { LocalUpdateChosen(installation, true); });
    }

    fs::path stick;
};

TEST_F(LocalUpdateTest, ThreeNewUpdatesFillTheWindowAndAreInstalledFromTheFolder)
{
    OnStick({{"1|d|1-a.upd|x|y", {}},
             {"2|d|2-b.upd|Two|", {{"b.txt", "b"}}},
             {"3|d|3-c.upd|x|y", {{"c.txt", "c"}}},
             {"4|d|4-d.upd|x|y", {{"d.txt", "d"}}}});
    ASSERT_FALSE(Choose(stick.string()));
    EXPECT_EQ(view.calls[std::find(view.calls.begin(), view.calls.end(), "BrowseForFolder Selectati directorul:") -
                         view.calls.begin() - 1],
              "DisableWindow");
    EXPECT_TRUE(view.windowEnabled);
    EXPECT_EQ(updater.state.LocalFolder, stick.string());
    // As the file system names it, not in a case that does not exist.
    EXPECT_EQ(view.Text(Element::lblPath), stick.string());
    EXPECT_EQ(view.ListLines(Element::lstUpdate), (std::vector<std::string>{"2-b", "3-c", "4-d"}));
    EXPECT_EQ(view.Text(Element::statUp), "3 update-uri disponibile .");
    EXPECT_EQ(view.Text(Element::txtInfo), "Two");
    EXPECT_FALSE(view.IsVisible(Element::cntSettings));
    EXPECT_EQ(view.Text(Element::Label1), "Nr. Update:");
    EXPECT_TRUE(view.IsVisible(Element::Label2));
    EXPECT_TRUE(view.Enabled(Element::Command1));
    EXPECT_EQ(view.FaceOf(Face::imgUpdate), FacePicture::i_n);

    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "d.txt"), "d");
    EXPECT_EQ(Read(program / "localupdate.dat"), Read(stick / "index.dat"));
}

TEST_F(LocalUpdateTest, OneNewUpdate)
{
    OnStick({{"1|d|1-a.upd|x|y", {}}, {"2|d|2-b.upd|x|y", {{"b.txt", "b"}}}});
    ASSERT_FALSE(Choose(stick.string()));
    EXPECT_EQ(view.Text(Element::statUp), "1 update disponibil .");
}

TEST_F(LocalUpdateTest, NothingNewStartsTheTillAndEnds)
{
    OnStick({{"1|d|1-a.upd|x|y", {}}});
    std::optional<ProcessStopped> stopped = Choose(stick.string());
    ASSERT_TRUE(stopped);
    EXPECT_EQ(processes.started, (std::vector<fs::path>{program / "Ventaro.exe"}));
    EXPECT_FALSE(fs::exists(program / "index.dat"));
}

TEST_F(LocalUpdateTest, TheSameFolderTwiceGivesTheSameList)
{
    OnStick({{"1|d|1-a.upd|x|y", {}}, {"2|d|2-b.upd|x|y", {{"b.txt", "b"}}}, {"3|d|3-c.upd|x|y", {{"c.txt", "c"}}}});
    ASSERT_FALSE(Choose(stick.string()));
    std::vector<std::string> first = view.ListLines(Element::lstUpdate);
    view.folders = {stick.string()};
    ASSERT_FALSE(Run([this] { LocalUpdateChosen(installation, true); }));
    EXPECT_EQ(view.ListLines(Element::lstUpdate), first);
}

TEST_F(LocalUpdateTest, FolderWithoutAListIsRefused)
{
    ASSERT_FALSE(Choose(TextOf(root / "empty")));
    EXPECT_EQ(view.messages.back(), (MessageBoxText{"Eroare", MessageIcon::Error, MessageButtons::Ok, "Nu gasesc 'index.dat' !"}));
    EXPECT_EQ(updater.state.LocalFolder, "");
    EXPECT_FALSE(view.Checked(Element::chkCheck1));
    EXPECT_FALSE(view.Enabled(Element::Command1));
    EXPECT_EQ(view.FaceOf(Face::imgUpdate), FacePicture::i_dis);
    EXPECT_EQ(view.ListCount(Element::lstUpdate), 0);
    EXPECT_EQ(view.Text(Element::lblPath), "");
}

TEST_F(LocalUpdateTest, UntickingTakesTheCountTheDetailsAndTheLinkWithTheList)
{
    OnStick({{"1|d|1-a.upd|x|y", {}},
             {"2|d|2-b.upd|Doi|https://ventaro.example/2", {{"b.txt", "b"}}},
             {"3|d|3-c.upd|Trei|", {{"c.txt", "c"}}}});
    ASSERT_FALSE(Choose(stick.string()));
    ASSERT_EQ(view.Text(Element::statUp), "2 update-uri disponibile .");
    ASSERT_TRUE(view.IsVisible(Element::Picture1));
    view.SetChecked(Element::chkCheck1, false);
    ASSERT_FALSE(Run([this] { LocalUpdateChosen(installation, false); }));
    EXPECT_EQ(view.ListCount(Element::lstUpdate), 0);
    EXPECT_EQ(view.Text(Element::statUp), "");
    EXPECT_EQ(view.Text(Element::txtInfo), "");
    EXPECT_FALSE(view.IsVisible(Element::Picture1));
    EXPECT_EQ(view.Text(Element::lblPath), "");
    EXPECT_FALSE(view.Enabled(Element::Command1));
    EXPECT_EQ(view.FaceOf(Face::imgUpdate), FacePicture::i_dis);
}

TEST_F(LocalUpdateTest, CancelledChoiceChangesNothing)
{
    ASSERT_FALSE(Start("-updatelocal"));
    std::vector<std::string> before = view.calls;
    view.SetChecked(Element::chkCheck1, true);
    ASSERT_FALSE(Run([this] { LocalUpdateChosen(installation, true); }));
    EXPECT_TRUE(view.messages.empty());
    EXPECT_FALSE(view.Checked(Element::chkCheck1));
    EXPECT_TRUE(view.IsVisible(Element::cntSettings));
    EXPECT_TRUE(view.windowEnabled);
}

TEST_F(LocalUpdateTest, RaisedRevisionsAreReinstalledFromTheFolderWithoutClosingTheTill)
{
    OnStick({{"1|d|1-a.upd|x|y|2", {{"a.txt", "a revised"}}}});
    view.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(Choose(stick.string()));
    EXPECT_EQ(Read(program / "a.txt"), "a revised");
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1-a.upd|x|y|2\r\n");
    EXPECT_TRUE(processes.killed.empty());
    EXPECT_TRUE(view.progressPositions.empty() || view.progressPositions == std::vector<std::int32_t>{0});
}

// A raised revision re-installed from the source folder, or from a folder chosen in the window.
struct RevisionSource {
    const char* name;
    bool chosenInTheWindow;
};

class HeldRevisionFiles : public LocalUpdateTest, public ::testing::WithParamInterface<RevisionSource> {};

TEST_P(HeldRevisionFiles, WaitForTheBootWithTheRestartQuestion)
{
    std::ofstream(program / "held.txt", std::ios::binary) << "old held";
    OnStick({{"1|d|1-a.upd|x|y|2", {{"held.txt", "new held"}, {"a.txt", "a revised"}}}});
    HoldFileInUse(program / "held.txt");
    view.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    if (!GetParam().chosenInTheWindow)
        WriteSettings(stick.string());
    std::optional<ProcessStopped> stopped = GetParam().chosenInTheWindow ? Choose(stick.string()) : Start();
    ReleaseHeldFiles();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(Read(program / "held.txt_temp"), "new held");
    std::vector<PendingFileOperation> pending = ReadPendingFileOperations();
    EXPECT_NE(std::find(pending.begin(), pending.end(),
                        PendingFileOperation{TextOf(program / "held.txt_temp"), TextOf(program / "held.txt")}),
              pending.end());
    EXPECT_EQ(view.messages.back(),
              (MessageBoxText{"Ventaro Update", MessageIcon::Question, MessageButtons::YesNo,
                              "Pentru finalizarea actualizarii este necesara restartarea sistemului !\r\nRestartati?"}));
    EXPECT_EQ(processes.restarts, 1);
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1-a.upd|x|y|2\r\n");
}

INSTANTIATE_TEST_SUITE_P(Sources, HeldRevisionFiles,
                         ::testing::Values(RevisionSource{"SourceFolder", false}, RevisionSource{"ChosenFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
