// The ends of the program through the windows. The test processes end by an exception, which
// here crosses Qt's event delivery; Qt is built without the clean-up of an unwinding, so what
// its frames held stays allocated, and these tests run without the leak check.

#include "ui/WindowFixture.h"

#include "update/ui/Form2.h"
#include "update/ui/PictureBox.h"

#include "platform/EventPump.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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
