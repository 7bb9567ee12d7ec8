#include "startup/UpdaterFixture.h"

#include "update/ui/AccessWord.h"
#include "update/ui/Form1Handlers.h"

#include "update/startup/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

class Form1HandlersTest : public UpdaterFixture {
protected:
    Form1HandlersTest()
    {
        updater.state.PosAppName = "Ventaro.exe";
        for (const char* name : {"index.dat", "update_new.zip", "updatever.dat", "localupdate.log"})
            std::ofstream(program / name, std::ios::binary) << name;
    }

    bool InProgram(const char* name) const { return std::filesystem::exists(program / name); }
};

struct ExitCase {
    const char* name;
    bool programThere;
    bool programRunning;
    bool started;
};

class ExitAction : public Form1HandlersTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitAction, RemovesTheWorkFilesStartsThePointOfSaleProgramWhenNeededAndEnds)
{
    const ExitCase& c = GetParam();
    if (c.programThere)
        std::ofstream(program / "Ventaro.exe", std::ios::binary) << "program";
    if (c.programRunning)
        processes.runningNames.push_back("Ventaro.exe");
    std::optional<ProcessStopped> stopped = Run([&] { Command2_Click(updater); });
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->killedByName);
    for (const char* gone : {"index.dat", "update_new.zip", "updatever.dat"})
        EXPECT_FALSE(InProgram(gone)) << gone;
    EXPECT_TRUE(InProgram("localupdate.log"));
    EXPECT_EQ(processes.started.size(), c.started ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitAction,
                         testing::Values(ExitCase {"ProgramNotRunningIsStarted", true, false, true},
                                         ExitCase {"ProgramRunningIsNotStartedAgain", true, true, false},
                                         ExitCase {"MissingProgramIsNotStarted", false, false, false}),
                         [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(Form1HandlersTest, ClosingBySystemRemovesOnlyTheSelfUpdatesFilesAndEndsNothing)
{
    EXPECT_FALSE(Run([&] { Form_Unload(updater); }));
    EXPECT_FALSE(InProgram("update_new.zip"));
    EXPECT_FALSE(InProgram("updatever.dat"));
    EXPECT_TRUE(InProgram("index.dat"));
    EXPECT_TRUE(processes.started.empty());
}

TEST_F(Form1HandlersTest, EndStopsAtOnceWithoutTheExitActionsCleanUp)
{
    std::optional<ProcessStopped> stopped = Run([&] { cmdCommand3_Click(updater); });
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->killedByName);
    EXPECT_TRUE(InProgram("index.dat"));
    EXPECT_TRUE(InProgram("update_new.zip"));
}

TEST_F(Form1HandlersTest, TheSettingsButtonShowsAndHidesThePanel)
{
    imgSettings_Click(updater);
    EXPECT_TRUE(view.IsVisible(Element::cntSettings));
    EXPECT_EQ(view.Text(Element::Label1), "Setari:");
    EXPECT_FALSE(view.IsVisible(Element::Label2));
    imgSettings_Click(updater);
    EXPECT_FALSE(view.IsVisible(Element::cntSettings));
    EXPECT_EQ(view.Text(Element::Label1), "Nr. Update:");
    EXPECT_TRUE(view.IsVisible(Element::Label2));
}

TEST_F(Form1HandlersTest, HideRestoresTheNormalSizeWhateverTheSize)
{
    OpenDebugView(updater);
    EXPECT_EQ(view.widthTwips, DebugViewWidth);
    EXPECT_EQ(view.heightTwips, DebugViewHeight);
    EXPECT_TRUE(view.IsVisible(Element::List1));
    EXPECT_TRUE(view.IsVisible(Element::Picture4));
    view.SetWindowSize(12000, 7000);
    cmdCommand6_Click(updater);
    EXPECT_EQ(view.widthTwips, 9390);
    EXPECT_EQ(view.heightTwips, 5175);
    EXPECT_FALSE(view.IsVisible(Element::List1));
    EXPECT_FALSE(view.IsVisible(Element::Picture4));
}

TEST_F(Form1HandlersTest, ScrollListIsMirroredInTheState)
{
    chkScrollList_Click(updater, false);
    EXPECT_FALSE(updater.state.ScrollListOn);
    chkScrollList_Click(updater, true);
    EXPECT_TRUE(updater.state.ScrollListOn);
}

TEST_F(Form1HandlersTest, ADoubleClickedDebugLineIsShownInTheBoxOfItsList)
{
    view.AddListLine(Element::List1, "   --> Update: Update_0012.upd");
    view.AddListLine(Element::List2, "/opt/ventaro/Ventaro.exe");
    List1_DblClick(updater, 0);
    List2_DblClick(updater, 0);
    List1_DblClick(updater, 5);
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(view.messages[0], (MessageBoxText {"Update", MessageIcon::Information, MessageButtons::Ok,
                                                 "   --> Update: Update_0012.upd"}));
    EXPECT_EQ(view.messages[1], (MessageBoxText {"Move Array", MessageIcon::Information, MessageButtons::Ok,
                                                 "/opt/ventaro/Ventaro.exe"}));
}

TEST_F(Form1HandlersTest, TheLinkOpensWithTheCommasTheListCouldNotHold)
{
    updater.state.OfferedList = {{"12|15.12.2024|Update_0012.upd|Detalii|https://ventaro.example/info?a=1^b=2|1"}, 1};
    view.AddListLine(Element::lstUpdate, "Update_0012");
    lblLink_Click(updater);
    EXPECT_TRUE(view.opened.empty());
    view.SelectListEntry(Element::lstUpdate, 0);
    lblLink_Click(updater);
    EXPECT_EQ(view.opened, (std::vector<std::string> {"https://ventaro.example/info?a=1,b=2"}));
}

struct WordCase {
    const char* name;
    std::optional<std::string> settings;
    std::string word;
};

class AccessWordSetting : public testing::TestWithParam<WordCase> {};

TEST_P(AccessWordSetting, ComesFromTheSettingsOrTheDefault)
{
    TempFolder folder;
    if (GetParam().settings)
        folder.Write("App.ini", *GetParam().settings);
    EXPECT_EQ(AccessWord(folder / "App.ini"), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessWordSetting,
    testing::Values(WordCase {"NoSettingsFile", std::nullopt, "pivolank"},
                    WordCase {"KeyMissing", "[Update]\r\nAdresaUpdate=x\r\n", "pivolank"},
                    WordCase {"KeyEmpty", "[Update]\r\nCuvantAcces=\r\n", "pivolank"},
                    WordCase {"KeyBlank", "[Update]\r\nCuvantAcces=   \r\n", "pivolank"},
                    WordCase {"KeyInAnotherSection", "[Application Name]\r\nCuvantAcces=secret\r\n", "pivolank"},
                    WordCase {"KeySet", "[Update]\r\nCuvantAcces=zorbitam\r\n", "zorbitam"}),
    [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

} // namespace
