#include "update/startup/StartupDriver.h"

#include "startup/UpdaterFixture.h"

#include "update/startup/UpdaterSettings.h"

#include "platform/IniValue.h"

#include <algorithm>

namespace {

TEST(RunModeTest, TheWholeCommandLineInAnyCase)
{
    std::vector<std::pair<std::string, RunMode>> cases = {
        {"", RunMode::Normal},
        {"-rollback", RunMode::Rollback},
        {"-ROLLBACK", RunMode::Rollback},
        {"-rollback now", RunMode::Normal},
        {"-InfoUpdate", RunMode::InfoUpdate},
        {"-reupdate", RunMode::Reupdate},
        {"-UpdateLocal", RunMode::UpdateLocal},
        {"-updatelocal -reupdate", RunMode::Normal},
        {"rollback", RunMode::Normal},
    };
    for (const auto& [line, mode] : cases)
        EXPECT_EQ(RunModeOf(line), mode) << line;
}

TEST(ServerRootTest, EveryUpdatePathRemovedInAnyCase)
{
    EXPECT_EQ(ServerRoot("http://till.example/VentaroUpdate"), "http://till.example");
    EXPECT_EQ(ServerRoot("http://till.example/ventaroupdate/shop"), "http://till.example/shop");
    EXPECT_EQ(ServerRoot("https://x/VENTAROUPDATE/a/VentaroUpdate"), "https://x/a");
    EXPECT_EQ(ServerRoot("http://x/other"), "http://x/other");
}

class StartupDriverTest : public UpdaterFixture {
protected:
    std::optional<ProcessStopped> Load(const std::string& commandLine = "")
    {
        updater.commandLine = commandLine;
        return Run([this] { Form_Load(updater); });
    }

    // A folder source publishing the records, each with a package of one file.
    void Publish(const std::vector<std::string>& records)
    {
        std::string index;
        for (const std::string& record : records) {
            index += record + "\r\n";
            std::string package = ParsePackage(record);
            if (!package.empty() && package != "Sters")
                WritePackage(source / package, {{package + ".txt", "from " + package}});
        }
        std::ofstream(source / "index.dat", std::ios::binary) << index;
        WriteSettings(source.string());
    }

    static std::string ParsePackage(const std::string& record)
    {
        size_t first = record.find('|');
        size_t second = record.find('|', first + 1);
        size_t third = record.find('|', second + 1);
        return second == std::string::npos ? "" : record.substr(second + 1, third - second - 1);
    }

    bool Called(const std::string& call) const
    {
        return std::find(view.calls.begin(), view.calls.end(), call) != view.calls.end();
    }
};

TEST_F(StartupDriverTest, PreparesTheWindowInEveryMode)
{
    WriteSettings(TextOf(root / "nowhere"));
    for (std::string mode : {"", "-rollback", "-infoupdate"}) {
        view = RecordingView();
        Load(mode);
        EXPECT_EQ(view.widthTwips, 9390) << mode;
        EXPECT_EQ(view.heightTwips, 5175) << mode;
        EXPECT_EQ(view.heights[Element::Picture4], 5355) << mode;
        EXPECT_TRUE(view.colorKeyed) << mode;
    }
}

TEST_F(StartupDriverTest, RollbackAndInformationModesAreHandedOver)
{
    WriteSettings(source.string());
    EXPECT_FALSE(Load("-Rollback"));
    Load("-INFOUPDATE");
    EXPECT_EQ(modesEntered, (std::vector<std::string>{"rollback", "information window"}));
    EXPECT_FALSE(view.IsVisible(Element::Form1));
    EXPECT_FALSE(std::filesystem::exists(program / "index.dat"));
    EXPECT_FALSE(view.closeCommandRemoved);
}

TEST_F(StartupDriverTest, MissingSourceEndsSilently)
{
    // A folder where "App.ini" should be: nothing can be read from it or written to it.
    std::filesystem::create_directories(program / "App.ini");
    std::optional<ProcessStopped> stopped = Load();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->killedByName);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(processes.started.empty());
}

TEST_F(StartupDriverTest, BlankSourceWritesTheDefaults)
{
    // The default source is not reached: the proxy it would go through is a closed local port.
    ScopedVariable proxy("http_proxy", "http://127.0.0.1:9");
    std::ofstream(program / "App.ini", std::ios::binary) << "[Update]\r\nAdresaUpdate=   \r\n[Application Name]\r\nAppNameUpdate=Till.exe\r\n";
    ASSERT_TRUE(Load());
    std::string settings = Read(program / "App.ini");
    EXPECT_EQ(ReadIniValue("Application Name", "AppNameUpdate", program / "App.ini"), "Ventaro.exe");
    EXPECT_EQ(ReadIniValue("Update", "AdresaUpdate", program / "App.ini"), DefaultUpdateSource);
    EXPECT_EQ(ReadIniValue("Update", "EroareInternet", program / "App.ini"), "1");
    EXPECT_NE(settings.find("EROAREINTERNET=1"), std::string::npos);
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(StartupDriverTest, UnreachableSourceEndsSilentlyOrOpensTheSettings)
{
    WriteSettings(TextOf(root / "nowhere"));
    std::optional<ProcessStopped> stopped = Load();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(view.IsVisible(Element::Form1));

    view = RecordingView();
    EXPECT_FALSE(Load("-updatelocal"));
    EXPECT_TRUE(view.IsVisible(Element::Form1));
    EXPECT_EQ(view.Text(Element::Label1), "Setari:");
    EXPECT_FALSE(view.IsVisible(Element::Label2));
    EXPECT_TRUE(view.IsVisible(Element::cntSettings));
    EXPECT_TRUE(view.IsVisible(Element::imgSettings));
    EXPECT_FALSE(view.Enabled(Element::Command1));
    EXPECT_EQ(view.FaceOf(Face::imgUpdate), FacePicture::i_dis);
    EXPECT_TRUE(updater.state.SettingsPanelMode);
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(StartupDriverTest, OfferedUpdatesShowTheWindowInItsOrder)
{
    Publish({"1|01.02.2026|1-Fixes.upd|Bon^ fiscal|http://info.example/1^2|1", "2|02.02.2026|2-More.upd|More||"});
    EXPECT_FALSE(Load());
    EXPECT_TRUE(updater.state.SourceIsFolder);
    EXPECT_EQ(view.ListLines(Element::lstUpdate), (std::vector<std::string>{"1-Fixes", "2-More"}));
    EXPECT_EQ(view.Text(Element::statUp), "2 update-uri disponibile .");
    EXPECT_EQ(view.Text(Element::UpdateCaption), "Update Ventaro");
    EXPECT_EQ(view.SelectedListEntry(Element::lstUpdate), 0);
    EXPECT_EQ(view.Text(Element::txtInfo), "Bon, fiscal");
    EXPECT_TRUE(view.IsVisible(Element::Picture1));
    EXPECT_EQ(view.Text(Element::lblLink), "http://info.example/1,2");
    EXPECT_FALSE(view.IsVisible(Element::imgSettings));
    EXPECT_TRUE(view.closeCommandRemoved);
    EXPECT_EQ(view.progressMinimum, 0);
    EXPECT_EQ(view.progressMaximum, 100);
    // The list is kept for the run: shown, counted, captioned, then the first entry selected.
    auto at = [this](const std::string& call) {
        return std::find(view.calls.begin(), view.calls.end(), call) - view.calls.begin();
    };
    EXPECT_LT(at("Show Form1"), at("SetText statUp 2 update-uri disponibile ."));
    EXPECT_LT(at("SetText statUp 2 update-uri disponibile ."), at("Progress 0"));
    EXPECT_LT(at("Progress 0"), at("SetText UpdateCaption Update Ventaro"));
    EXPECT_LT(at("SetText UpdateCaption Update Ventaro"), at("Select lstUpdate 0"));
    EXPECT_TRUE(std::filesystem::exists(program / "index.dat"));
    EXPECT_EQ(updater.state.ServerListBytes, Read(source / "index.dat"));
    EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");
    EXPECT_FALSE(view.IsVisible(Element::List1));
}

TEST_F(StartupDriverTest, OneOfferedUpdateAndTheLinkRowHiddenWithoutALink)
{
    Publish({"1|d|1-Fixes.upd|Details|   "});
    EXPECT_FALSE(Load());
    EXPECT_EQ(view.Text(Element::statUp), "1 update disponibil .");
    EXPECT_FALSE(view.IsVisible(Element::Picture1));
}

TEST_F(StartupDriverTest, LogSettingOpensTheDebugListWithMovedFiles)
{
    Publish({"1|d|1-Fixes.upd|x|y"});
    WriteSettings(source.string(), "Log=1\r\n");
    EXPECT_FALSE(Load());
    EXPECT_TRUE(view.IsVisible(Element::List1));
    EXPECT_TRUE(view.IsVisible(Element::Picture4));
    EXPECT_TRUE(view.Checked(Element::chkArray));
    EXPECT_TRUE(updater.state.ShowMovedFiles);
    EXPECT_TRUE(view.IsVisible(Element::List2));
    EXPECT_EQ(view.heights[Element::Picture4], 6735);
    EXPECT_EQ(view.widthTwips, 9390);
    EXPECT_TRUE(Called("Select lstUpdate 0"));

    for (std::string other : {"0", "yes"}) {
        view = RecordingView();
        WriteSettings(source.string(), "Log=" + other + "\r\n");
        Load();
        EXPECT_FALSE(view.IsVisible(Element::List1)) << other;
    }
}

TEST_F(StartupDriverTest, NothingOfferedStartsThePointOfSaleProgramWhenNotRunning)
{
    Publish({"1|d|1-Fixes.upd"});
    std::ofstream(program / "localupdate.dat", std::ios::binary) << "1|d|1-Fixes.upd\r\n";
    std::ofstream(program / "Ventaro.exe", std::ios::binary) << "program";
    std::optional<ProcessStopped> stopped = Load();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->killedByName);
    EXPECT_EQ(processes.started, (std::vector<std::filesystem::path>{program / "Ventaro.exe"}));
    EXPECT_FALSE(std::filesystem::exists(program / "index.dat"));
    EXPECT_FALSE(view.IsVisible(Element::Form1));

    processes.started.clear();
    processes.runningNames = {"VENTARO.EXE"};
    ASSERT_TRUE(Load());
    EXPECT_TRUE(processes.started.empty());
}

TEST_F(StartupDriverTest, FolderWithoutAListIsTakenForAnAddress)
{
    WriteSettings(source.string());
    std::optional<ProcessStopped> stopped = Load();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(updater.state.SourceIsFolder);
    EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");
    EXPECT_TRUE(view.ListLines(Element::lstUpdate).empty());
}

TEST_F(StartupDriverTest, ReupdateOffersTheLastAppliedUpdateAgainAndStartsTheRun)
{
    Publish({"1|d|1-Fixes.upd", "2|d|2-More.upd", "3|d|3-New.upd"});
    std::ofstream(program / "localupdate.dat", std::ios::binary) << "1|d|1-Fixes.upd\r\n2|d|2-More.upd\r\n";
    view.answers = {MessageAnswer::Yes};
    EXPECT_FALSE(Load("-reupdate"));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], (MessageBoxText{"Update", MessageIcon::Question, MessageButtons::YesNo,
                                                "Atentie Ventaro se inchide !\r\nContinuati?"}));
    EXPECT_TRUE(updater.state.ReupdateMode);
    EXPECT_EQ(Read(program / "localupdate.bak"), "1|d|1-Fixes.upd\r\n2|d|2-More.upd\r\n");
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1-Fixes.upd\r\n");
    // The server's list is not fetched: the local list stands in for it.
    EXPECT_EQ(view.ListLines(Element::lstUpdate), (std::vector<std::string>{"2-More"}));
    EXPECT_EQ(modesEntered, (std::vector<std::string>{"update run"}));
    EXPECT_TRUE(view.IsVisible(Element::Form1));
}

TEST_F(StartupDriverTest, ReupdateRefusedEndsEveryUpdater)
{
    Publish({"1|d|1-Fixes.upd"});
    std::ofstream(program / "localupdate.dat", std::ios::binary) << "1|d|1-Fixes.upd\r\n";
    std::optional<ProcessStopped> stopped = Load("-reupdate");
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->killedByName);
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1-Fixes.upd\r\n");
    EXPECT_TRUE(modesEntered.empty());
}

TEST_F(StartupDriverTest, BadListsAndSettingsEndInOrder)
{
    std::filesystem::create_directories(source);
    std::string junk;
    for (int i = 0; i < 100000; ++i)
        junk += static_cast<char>((i * 131) % 251);
    for (const std::string& index : {junk, std::string(5 * 1024 * 1024, '9'), std::string("<html>404</html>")}) {
        std::ofstream(source / "index.dat", std::ios::binary) << index;
        WriteSettings(source.string());
        view = RecordingView();
        std::optional<ProcessStopped> stopped = Load();
        // Whatever it offers, the driver ends or waits for the user, and never crashes.
        EXPECT_FALSE(stopped && stopped->killedByName);
    }
    WriteSettings(std::string(10000, 'x'));
    EXPECT_TRUE(Load());
}

} // namespace
