// The ends of the program through the windows. The test processes end by an exception, which
// here crosses Qt's event delivery; Qt is built without the clean-up of an unwinding, so what
// its frames held stays allocated, and these tests run without the leak check.

#include "ui/qt/WindowFixture.h"

#include "update/ui/qt/Form2.h"
#include "update/ui/qt/PictureBox.h"

#include "platform/EventPump.h"

#include "support/LoopbackHttpServer.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <regex>

namespace {

// Clicks a face where its caption lies, as a user does: the overlay over it takes the click.
void ClickFace(QWidget& window, const char* face)
{
    QWidget* box = window.findChild<QWidget*>(face);
    QPoint centre = box->geometry().center();
    QTest::mouseMove(&window, centre);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
}

TEST_F(WindowFixture, EnterOnTheFocusedExitTwinIsTheExitAction)
{
    ShowOffered();
    std::ofstream(program / "index.dat") << "x";
    Find<QPushButton>("Command2")->setFocus();
    std::optional<ProcessStopped> stopped = Run([&] { Press(Qt::Key_Return); });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(runsStarted, 0);
    EXPECT_FALSE(std::filesystem::exists(program / "index.dat"));
}

TEST_F(WindowFixture, SpaceOnATwinShowsThePressedFaceUntilItIsReleased)
{
    ShowOffered();
    Find<QPushButton>("Command2")->setFocus();
    QTest::keyPress(window.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(Find<PictureBox>("imgIesire")->Picture(), "i_d");
    std::optional<ProcessStopped> stopped = Run([&] { QTest::keyRelease(window.windowHandle(), Qt::Key_Space); });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Find<PictureBox>("imgIesire")->Picture(), "i_n");
}

TEST_F(WindowFixture, DuringARunTheButtonsDoNothingAndTheCloseFaceStaysNormal)
{
    WriteTwoUpdates();
    ASSERT_FALSE(Load());
    std::vector<std::string> seen;
    bool tried = false;
    SetEventPump([&] {
        QCoreApplication::processEvents();
        if (tried || Find<QPushButton>("Command1")->isEnabled())
            return;
        tried = true;
        ClickFace(window, "imgUpdate");
        ClickFace(window, "imgIesire");
        QPoint close = Find("imgClose")->geometry().center();
        QTest::mouseMove(&window, close);
        QTest::mousePress(&window, Qt::LeftButton, {}, close);
        for (const char* face : {"imgUpdate", "imgIesire", "imgClose"})
            seen.push_back(Find<PictureBox>(face)->Picture().toStdString());
        QTest::mouseRelease(&window, Qt::LeftButton, {}, close);
        seen.push_back(Find<QLabel>("statUp")->text().toStdString());
    });
    std::optional<ProcessStopped> stopped = Run([&] { Press(Qt::Key_Return); });
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->killedByName);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "i_dis");
    EXPECT_EQ(seen[1], "i_dis");
    EXPECT_EQ(seen[2], "close_n");
    // Both updates installed, and the run went on to its end.
    EXPECT_EQ(Read(program / "Ventaro.dat"), "douasprezece");
    EXPECT_EQ(Read(program / "Rapoarte.dat"), "treisprezece");
    EXPECT_EQ(Find<QLabel>("statUp")->text(), "Update complet !");
}

enum class Source { Folder, Http };

struct CaptionCase {
    const char* name;
    Source source;
    const char* progress; // the progress the caption must have shown
};

class CaptionDuringARun : public WindowFixture, public testing::WithParamInterface<CaptionCase> {
protected:
    // The two updates, the second a package of 300 KB that arrives in many pieces, in the
    // source folder or served by a web server.
    void PublishTwoUpdates()
    {
        WriteTwoUpdates();
        std::mt19937 random(13);
        std::string noise(300000, '\0');
        for (char& byte : noise)
            byte = static_cast<char>(random());
        WritePackage(source / "Update_0013.upd", {{"Rapoarte.dat", noise}});
        if (GetParam().source == Source::Folder)
            return;
        server = std::make_unique<LoopbackHttpServer>();
        ASSERT_TRUE(server->Started());
        server->AddFile("/CheckInternet.txt", "ok");
        for (const char* name : {"index.dat", "Update_0012.upd", "Update_0013.upd"})
            server->AddFile(std::string("/VentaroUpdate/") + name, Read(source / name));
        WriteSettings(server->Url("/VentaroUpdate"));
    }

    std::unique_ptr<LoopbackHttpServer> server;
};

TEST_P(CaptionDuringARun, FollowsTheRunAndNeverTheTypedText)
{
    PublishTwoUpdates();
    ASSERT_FALSE(Load());
    const std::regex runCaption(R"(Update Ventaro( \[ (Descarcare|Dezarhivez) ([0-9]|[1-9][0-9]|100)% \])?)");
    QLabel* caption = Find<QLabel>("UpdateCaption");
    std::vector<std::string> seen;
    bool typedTextFocused = false;
    std::optional<std::pair<std::string, std::string>> aroundActivation;
    QWidget other;
    SetEventPump([&] {
        QCoreApplication::processEvents();
        if (Find<QPushButton>("Command1")->isEnabled())
            return;
        std::string shown = caption->text().toStdString();
        if (seen.empty() || seen.back() != shown)
            seen.push_back(shown);
        typedTextFocused = typedTextFocused || QApplication::focusWidget() == Find("txtDebug");
        // Another window taking the keyboard for a moment, as a click elsewhere does.
        if (!aroundActivation && shown.find('%') != std::string::npos) {
            other.show();
            other.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            aroundActivation = {shown, caption->text().toStdString()};
        }
    });
    std::optional<ProcessStopped> stopped = Run([&] { Press(Qt::Key_Return); });
    ASSERT_TRUE(stopped);
    EXPECT_EQ(Read(program / "Ventaro.dat"), "douasprezece");
    EXPECT_FALSE(typedTextFocused);
    for (const std::string& shown : seen)
        EXPECT_TRUE(std::regex_match(shown, runCaption)) << shown;
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [](const std::string& shown) { return shown.find(GetParam().progress) != std::string::npos; }))
        << GetParam().progress;
    ASSERT_TRUE(aroundActivation);
    EXPECT_EQ(aroundActivation->second, aroundActivation->first);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptionDuringARun,
                         testing::Values(CaptionCase {"FromAWebSource", Source::Http, "[ Descarcare "},
                                         CaptionCase {"FromAWebSourceExtracting", Source::Http, "[ Dezarhivez "},
                                         CaptionCase {"FromAFolder", Source::Folder, "[ Dezarhivez "}),
                         [](const testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

TEST_F(WindowFixture, ClosingTheInformationWindowEndsTheProgram)
{
    std::ofstream(program / "localupdate.dat") << "12|15.12.2024|Update_0012.upd|x||1\r\n";
    std::ofstream(program / "localupdate.log") << "12|a.dat|15.12.2024  10:27:31|1 KB\r\n";
    Form2 form(windowed);
    form.ShowCentred();
    std::optional<ProcessStopped> stopped = Run([&] { form.close(); });
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->killedByName);
}

} // namespace
