#include "SenderFixture.h"
#include "SettingsFixture.h"

#include "tillpost/qt/SettingsDialog.h"
#include "tillpost/qt/TestDialog.h"

#include "platform/Profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Information boxes and file choices, recorded instead of shown.
class RecordingPrompts : public DialogPrompts {
public:
    void Information(QWidget*, const QString& caption, const QString& text) override
    {
        // Caption and text are joined with a bar, so one string comparison covers both, as in "TFP
        // test|Test Finished.".
        information.push_back((caption + "|" + text).toStdString());
    }
    QString ChooseFile(QWidget*, const QString& filter, const QString& start, bool mustExist) override
    {
        // An empty start leaves two bars side by side: "INI Files (*.ini);;All Files (*)||any".
        choices.push_back((filter + "|" + start + "|" + (mustExist ? "exists" : "any")).toStdString());
        return chosen;
    }
    std::vector<std::string> information;
    std::vector<std::string> choices;
    // The answer ChooseFile gives. A test sets it before clicking the browse button; until then
    // the answer is an empty string.
    QString chosen;
};

template <typename Widget>
Widget* Find(QWidget* dialog, const char* name)
{
    // The result is null when either the object name or the widget type does not match.
    // ASSERT_TRUE cannot stand here, because it returns without a value and this function has to
    // return a pointer.
    Widget* widget = dialog->findChild<Widget*>(name);
    EXPECT_TRUE(widget) << name;
    return widget;
}

bool CentredOnWorkArea(QWidget* dialog)
{
    QPoint centre = dialog->screen()->availableGeometry().center();
    // QRect rounds its centre to whole pixels, so an odd width or height can shift it by one. One
    // pixel off in both directions adds up to 2 and still passes.
    return (dialog->frameGeometry().center() - centre).manhattanLength() <= 2;
}

class Dialogs : public SettingsFixture {
protected:
    RecordingPrompts prompts;
};

TEST_F(Dialogs, SettingsOpenWithTheDefaults)
{
    SettingsDialog dialog(session, prompts);
    EXPECT_EQ(dialog.windowTitle(), "Tova Fiscal Printer mode");
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "optDos")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(&dialog, "optWindows")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(&dialog, "chkShow")->isChecked());
    // The number box depends on chkShow, which is off by default, so it opens disabled.
    EXPECT_FALSE(Find<QCheckBox>(&dialog, "chkShowNum")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(&dialog, "txtCaption")->text(), "Fiscal Printer");
    EXPECT_EQ(Find<QLineEdit>(&dialog, "txtFile")->text(), "");
    QComboBox* speed = Find<QComboBox>(&dialog, "cboSpeed");
    ASSERT_EQ(speed->count(), 5);
    QStringList rates;
    for (int i = 0; i < speed->count(); ++i)
        rates << speed->itemText(i);
    EXPECT_EQ(rates, QStringList({"9600", "19200", "38400", "57600", "115200"}));
    EXPECT_EQ(speed->currentText(), "9600");
    EXPECT_FALSE(Find<QPushButton>(&dialog, "cmdSave")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(&dialog, "cmdSave")->isDefault());
    EXPECT_TRUE(Find<QLabel>(&dialog, "lblSyntax")->text().startsWith("Syntax: tillwin <filename> <ecr#> <comport>[:speed]\r\n"));
    EXPECT_TRUE(CentredOnWorkArea(&dialog));
}

TEST_F(Dialogs, SettingsOpenFromTheFile)
{
    Write("main", "oem", "1");
    Write("error", "show", "0");
    Write("error", "shownum", "1");
    Write("error", "caption", "Casa 3");
    Write("log", "file", "/var/tmp/check.ini");
    // No speed is written to the settings here, so the 19200 expected below can come only from the
    // session's rate in use.
    session.rateInUse = 19200;
    SettingsDialog dialog(session, prompts);
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "optWindows")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(&dialog, "chkShowNum")->isChecked());
    // With show=0 and shownum=1 the stored tick is still displayed, although it cannot be changed
    // until chkShow is on.
    EXPECT_FALSE(Find<QCheckBox>(&dialog, "chkShowNum")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(&dialog, "txtCaption")->text(), "Casa 3");
    EXPECT_EQ(Find<QLineEdit>(&dialog, "txtFile")->text(), "/var/tmp/check.ini");
    EXPECT_EQ(Find<QComboBox>(&dialog, "cboSpeed")->currentText(), "19200");
}

TEST_F(Dialogs, SpeedNotInTheListShowsTheFirstAndSaveWritesAllSix)
{
    Write("main", "speed", "4800");
    session.rateInUse = 4800;
    SettingsDialog dialog(session, prompts);
    dialog.show();
    QComboBox* speed = Find<QComboBox>(&dialog, "cboSpeed");
    QPushButton* save = Find<QPushButton>(&dialog, "cmdSave");
    // 4800 is not among the five rates, so the box falls back to its first entry. Opening the
    // dialog must not change the session, which keeps 4800 until the user picks something.
    EXPECT_EQ(speed->currentText(), "9600");
    EXPECT_EQ(session.rateInUse, 4800u);

    // Choosing the entry already shown changes the rate in use, since it differs.
    emit speed->activated(0);
    EXPECT_EQ(session.rateInUse, 9600u);
    EXPECT_TRUE(save->isEnabled());
    // Two steps down from the first entry: 9600, 19200, 38400.
    QTest::keyClick(speed, Qt::Key_Down);
    QTest::keyClick(speed, Qt::Key_Down);
    EXPECT_EQ(session.rateInUse, 38400u);

    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_FALSE(save->isEnabled());
    // The caption is third, the speed fifth and the file last; the rest are the switches. Values
    // the user never touched are written too, and 38400 replaces the stored 4800.
    EXPECT_EQ(Saved(), (std::vector<std::string>{"0", "0", "Fiscal Printer", "0", "38400", ""}));
}

TEST_F(Dialogs, EveryChangeEnablesSave)
{
    SettingsDialog dialog(session, prompts);
    dialog.show();
    QPushButton* save = Find<QPushButton>(&dialog, "cmdSave");
    QCheckBox* show = Find<QCheckBox>(&dialog, "chkShow");
    QCheckBox* showNumber = Find<QCheckBox>(&dialog, "chkShowNum");

    // This has to come first: click() does nothing on a disabled button, so chkShowNum would
    // ignore its own click while chkShow is off.
    show->click();
    EXPECT_TRUE(showNumber->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    showNumber->click();
    Find<QRadioButton>(&dialog, "optWindows")->click();
    QLineEdit* caption = Find<QLineEdit>(&dialog, "txtCaption");
    // Without clearing, the typed characters would be added to the default caption instead of
    // replacing it.
    caption->clear();
    QTest::keyClicks(caption, "Casa");
    prompts.chosen = "/srv/check.ini";
    QTest::mouseClick(Find<QPushButton>(&dialog, "cmdBrowse"), Qt::LeftButton);
    // No file was set, so the start part is empty; "any" lets the user name a file that does not
    // exist yet.
    EXPECT_EQ(prompts.choices, std::vector<std::string>{"INI Files (*.ini);;All Files (*)||any"});
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(Saved(), (std::vector<std::string>{"1", "1", "Casa", "1", "9600", "/srv/check.ini"}));

    // Saving has used up the earlier changes, so this click also shows that a new change enables
    // the button again.
    show->click();
    EXPECT_FALSE(showNumber->isEnabled());
    EXPECT_TRUE(save->isEnabled());
}

// The test dialog against a simulated printer.
class TestRuns : public testing::TestWithParam<SimulatorTransport> {
protected:
    explicit TestRuns(SimulatorConfig config = {}) : sender(GetParam(), std::move(config)) {}

    void Type(TestDialog& dialog, const std::string& address)
    {
        // This sets the edit text without adding or selecting an entry, so an address that is not
        // in the list can be used.
        Find<QComboBox>(&dialog, "cboAddress")->setEditText(QString::fromStdString(address));
    }

    // Clicks a button of the dialog, with the address typed in first.
    void Press(TestDialog& dialog, const char* button, const std::string& address)
    {
        Type(dialog, address);
        // The click is delivered before mouseClick returns, which lets the callers check the
        // outcome on the very next line.
        QTest::mouseClick(Find<QPushButton>(&dialog, button), Qt::LeftButton);
    }

    // Declaration order matters: the printer is built from the sender's settings and the display,
    // and the session from the printer, so each must come after what it uses.
    SenderFixture sender;
    RecordingDisplay display;
    RecordingPrompts prompts;
    Printer printer{sender.Settings(), display};
    SenderSession session{printer, 9600, false, {}};
};

TEST_P(TestRuns, OpensWithPortsRateAndRememberedChoice)
{
    session.rateInUse = 19200;
    session.testSendsFile = true;
    session.testFile = "/srv/receipt.txt";
    TestDialog dialog(session, prompts, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Test");
    EXPECT_EQ(Find<QLabel>(&dialog, "lblBaud")->text(), "Baud rate: 19200");
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "optFile")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(&dialog, "txtPath")->text(), "/srv/receipt.txt");
    EXPECT_TRUE(Find<QLineEdit>(&dialog, "txtSerial")->isReadOnly());
    EXPECT_TRUE(CentredOnWorkArea(&dialog));
    QComboBox* ports = Find<QComboBox>(&dialog, "cboAddress");
    // Only the Pty run has a serial port to look for. Its number is kept as item data beside the
    // visible name, 5 for "COM5".
    if (GetParam() == SimulatorTransport::Pty) {
        ASSERT_GE(ports->count(), 1);
        EXPECT_EQ(ports->itemText(0), "COM5");
        EXPECT_EQ(ports->itemData(0).toInt(), 5);
        EXPECT_EQ(ports->currentText(), "COM5");
    }
    // The text matches no port, so it survives only if refilling the list puts the edit text back.
    Type(dialog, "typed text");
    dialog.RefillPorts();
    EXPECT_EQ(ports->currentText(), "typed text");
}

// What the test does is TestForm's; the window shows the serial number and the end.
TEST_P(TestRuns, TheTestButtonShowsTheSerialNumberAndSaysTheTestFinished)
{
    TestDialog dialog(session, prompts, nullptr);
    Press(dialog, "cmdTest", sender.Address());
    EXPECT_EQ(prompts.information, std::vector<std::string>{"TFP test|Test Finished."});
    // Printer errors go to the display and the dialog's own boxes to the prompts, so this and the
    // single prompt together mean a run without an error.
    EXPECT_TRUE(display.shown.empty());
    EXPECT_EQ(Find<QLineEdit>(&dialog, "txtSerial")->text(), "123456");
    EXPECT_FALSE(session.testSendsFile);
}

TEST_P(TestRuns, AChosenFileIsTheOneTheTestSends)
{
    std::filesystem::path file = sender.folder.Write("mine.txt", Receipt({"Pmine"}));
    TestDialog dialog(session, prompts, nullptr);
    prompts.chosen = QString::fromStdString(file.string());
    QTest::mouseClick(Find<QPushButton>(&dialog, "cmdBrowse"), Qt::LeftButton);
    // Browsing to a file also switches the choice to "file"; the test never clicks the radio
    // button itself.
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "optFile")->isChecked());
    EXPECT_EQ(prompts.choices, std::vector<std::string>{"Text Files (*.txt);;All Files (*)||exists"});
    Press(dialog, "cmdTest", sender.Address());
    EXPECT_EQ(prompts.information, std::vector<std::string>{"TFP test|Test Finished."});
    // The session ends up with the choice and the path, the same two fields from which a newly
    // opened dialog fills its controls.
    EXPECT_TRUE(session.testSendsFile);
    EXPECT_EQ(session.testFile, file.string());
}

TEST_P(TestRuns, DetectionShowsTheSerialNumber)
{
    TestDialog dialog(session, prompts, nullptr);
    Press(dialog, "cmdDetect", sender.Address());
    EXPECT_EQ(Find<QLineEdit>(&dialog, "txtSerial")->text(), "123456");
    EXPECT_TRUE(display.shown.empty());
    // Unlike a test run, detection reports success through the serial number field alone, without
    // a closing box.
    EXPECT_TRUE(prompts.information.empty());
}

// Each TEST_P above runs once per transport, and the name function makes the transport part of the
// test name.
INSTANTIATE_TEST_SUITE_P(Transports, TestRuns, testing::Values(SimulatorTransport::Pty, SimulatorTransport::Tcp),
                         [](const testing::TestParamInfo<SimulatorTransport>& info) {
                             return TransportName(info.param);
                         });

} // namespace
