#include "ui/qt/ModalScript.h"
#include "ui/qt/WindowFixture.h"

#include "update/ui/qt/PictureBox.h"

#include "update/startup/SelectedUpdate.h"

#include "platform/EventPump.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct KeyCase {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> pressedBefore;
    int runs;
};

class EnterOnTheWindow : public WindowFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(EnterOnTheWindow, StartsTheRunOnlyAsTheFirstKey)
{
    ShowOffered();
    Find<QListWidget>("lstUpdate")->setFocus();
    for (auto [key, modifiers] : GetParam().pressedBefore)
        Press(key, modifiers);
    Press(Qt::Key_Return);
    Press(Qt::Key_Enter);
    EXPECT_EQ(runsStarted, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnterOnTheWindow,
    testing::Values(KeyCase {"EnterFirst", {}, 1}, KeyCase {"EnterAfterALetter", {{Qt::Key_A, {}}}, 0},
                    KeyCase {"EnterAfterALetterTakenBack", {{Qt::Key_A, {}}, {Qt::Key_Backspace, {}}}, 1},
                    KeyCase {"EnterAfterEsc", {{Qt::Key_Escape, {}}}, 0},
                    KeyCase {"EnterAfterControlC", {{Qt::Key_C, Qt::ControlModifier}}, 0},
                    KeyCase {"EnterAfterAFunctionKey", {{Qt::Key_F5, {}}}, 0},
                    KeyCase {"EnterAfterDelete", {{Qt::Key_Delete, {}}}, 0},
                    KeyCase {"EnterAfterShiftAlone", {{Qt::Key_Shift, Qt::ShiftModifier}}, 1}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(WindowFixture, TabArrowsAndAltAreNoCharactersOfTheTypedText)
{
    ShowOffered();
    Find<QListWidget>("lstUpdate")->setFocus();
    Press(Qt::Key_Down);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    Press(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(window.Keys().TypedBuffer(), "");
    Press(Qt::Key_Return);
    EXPECT_EQ(runsStarted, 1);
}

TEST_F(WindowFixture, EnterOnAFocusedTwinIsItsClickOnce)
{
    ShowOffered();
    Find<QPushButton>("Command1")->setFocus();
    Press(Qt::Key_Return);
    EXPECT_EQ(runsStarted, 1);
    Press(Qt::Key_Space);
    EXPECT_EQ(runsStarted, 2);
    // The access key clicks the twin as a press and a release a moment later.
    Press(Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return runsStarted == 3; }, 2000));
}

TEST_F(WindowFixture, TheTabOrderIsTheListTheTwinsAndTheTypedText)
{
    ShowOffered();
    Find<QListWidget>("lstUpdate")->setFocus();
    std::vector<QString> order;
    for (int step = 0; step < 4; ++step) {
        order.push_back(QApplication::focusWidget()->objectName());
        Press(Qt::Key_Tab);
    }
    EXPECT_EQ(order, (std::vector<QString> {"lstUpdate", "Command1", "Command2", "txtDebug"}));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "lstUpdate");
}

TEST_F(WindowFixture, TheFocusFrameFollowsTheTwinAndTheCaptionTheTypedText)
{
    ShowOffered();
    Find<QPushButton>("Command1")->setFocus();
    EXPECT_TRUE(Find("UpdateFocus")->isVisible());
    EXPECT_FALSE(Find("IesireFocus")->isVisible());
    Find<QPushButton>("Command2")->setFocus();
    EXPECT_FALSE(Find("UpdateFocus")->isVisible());
    EXPECT_TRUE(Find("IesireFocus")->isVisible());
    Find<QLineEdit>("txtDebug")->setFocus();
    EXPECT_EQ(Find<QLabel>("UpdateCaption")->text(), "Update &Ventaro");
    Find<QListWidget>("lstUpdate")->setFocus();
    EXPECT_EQ(Find<QLabel>("UpdateCaption")->text(), "Update Ventaro");
}

struct DisabledCase {
    const char* name;
    const char* focused; // nullptr: the window is shown only after its controls were disabled
};

class ControlsDisabledForARun : public WindowFixture, public testing::WithParamInterface<DisabledCase> {
protected:
    void DisableAsTheRunDoes()
    {
        for (Element element : {Element::lstUpdate, Element::Command1, Element::Command2})
            window.SetEnabled(element, false);
    }
};

TEST_P(ControlsDisabledForARun, LeaveTheFocusOffTheTypedTextUntilTabPutsItThere)
{
    if (GetParam().focused) {
        ShowOffered();
        Find(GetParam().focused)->setFocus();
        DisableAsTheRunDoes();
    } else {
        DisableAsTheRunDoes();
        ShowOffered();
    }
    QLabel* caption = Find<QLabel>("UpdateCaption");
    EXPECT_NE(QApplication::focusWidget(), Find("txtDebug"));
    EXPECT_EQ(caption->text(), "Update Ventaro");
    window.SetText(Element::UpdateCaption, "Update Ventaro [ Descarcare 40% ]");
    EXPECT_EQ(caption->text(), "Update Ventaro [ Descarcare 40% ]");
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find("txtDebug"));
    EXPECT_EQ(caption->text(), "Update &Ventaro");
    window.SetText(Element::UpdateCaption, "Update Ventaro [ Descarcare 41% ]");
    EXPECT_EQ(caption->text(), "Update Ventaro [ Descarcare 41% ]");
    // Only the typed text is left to take the focus from the keys; the window takes it back.
    window.setFocus();
    EXPECT_EQ(caption->text(), "Update Ventaro [ Descarcare 41% ]");
}

TEST_F(ControlsDisabledForARun, HidingTheDebugViewByItsButtonLeavesTheFocusOffTheTypedText)
{
    ShowOffered();
    Type("pivolank");
    DisableAsTheRunDoes();
    window.SetText(Element::UpdateCaption, "Update Ventaro [ Descarcare 50% ]");
    auto* hide = Find<QPushButton>("cmdCommand6");
    QTest::mouseClick(hide, Qt::LeftButton);
    ASSERT_FALSE(Find("Picture4")->isVisible());
    EXPECT_NE(QApplication::focusWidget(), Find("txtDebug"));
    EXPECT_EQ(Find<QLabel>("UpdateCaption")->text(), "Update Ventaro [ Descarcare 50% ]");
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlsDisabledForARun,
                         testing::Values(DisabledCase {"FocusOnTheList", "lstUpdate"},
                                         DisabledCase {"FocusOnTheUpdateTwin", "Command1"},
                                         DisabledCase {"NothingFocusedYet", nullptr}),
                         [](const testing::TestParamInfo<DisabledCase>& info) { return std::string(info.param.name); });

struct WordCase {
    const char* name;
    QString typed;
    bool opens;
};

class AccessWordTyped : public WindowFixture, public testing::WithParamInterface<WordCase> {};

TEST_P(AccessWordTyped, OpensTheDebugView)
{
    ShowOffered();
    Find<QListWidget>("lstUpdate")->setFocus();
    Type(GetParam().typed);
    EXPECT_EQ(Find("Picture4")->isVisible(), GetParam().opens);
    EXPECT_EQ(window.size(), GetParam().opens ? QSize(996, 455) : QSize(626, 345));
    // The hidden text box mirrors the typed text.
    EXPECT_EQ(Find<QLineEdit>("txtDebug")->text().toStdString(), window.Keys().TypedBuffer());
}

INSTANTIATE_TEST_SUITE_P(Cases, AccessWordTyped,
                         testing::Values(WordCase {"Right", "pivolank", true},
                                         WordCase {"WrongLetterBackspaceRightLetter", "pivolanx\bk", true},
                                         WordCase {"Capitals", "PIVOLANK", false}),
                         [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

TEST_F(WindowFixture, TheDebugViewSwitchesItsHeightAndHideRestoresTheNormalSize)
{
    ShowOffered();
    Type("pivolank");
    QCheckBox* moved = Find<QCheckBox>("chkArray");
    moved->click();
    EXPECT_EQ(Find("Picture4")->height(), 449);
    EXPECT_TRUE(Find("List2")->isVisible());
    EXPECT_TRUE(windowed.state.ShowMovedFiles);
    moved->click();
    EXPECT_EQ(Find("Picture4")->height(), 357);
    EXPECT_FALSE(Find("List2")->isVisible());
    EXPECT_TRUE(Find<QCheckBox>("chkScrollList")->isChecked());
    Find<QCheckBox>("chkScrollList")->click();
    EXPECT_FALSE(windowed.state.ScrollListOn);

    window.resize(700, 500);
    Find<QPushButton>("cmdCommand6")->click();
    EXPECT_EQ(window.size(), QSize(626, 345));
    EXPECT_FALSE(Find("Picture4")->isVisible());
}

TEST_F(WindowFixture, TheDetailsFollowTheSelectionMovedByTheArrows)
{
    ShowOffered();
    QListWidget* list = Find<QListWidget>("lstUpdate");
    list->setFocus();
    Press(Qt::Key_Down);
    EXPECT_EQ(Find<QPlainTextEdit>("txtInfo")->toPlainText(), "Treisprezece");
    Press(Qt::Key_Up);
    EXPECT_EQ(Find<QPlainTextEdit>("txtInfo")->toPlainText(), "Doisprezece");
}

TEST_F(WindowFixture, TheMaskHasHolesAtTheMagentaCornersAndFollowsTheDebugView)
{
    WriteTwoUpdates();
    EXPECT_FALSE(Load());
    ASSERT_TRUE(window.isVisible());
    QRegion mask = window.mask();
    for (QPoint corner : {QPoint(0, 0), QPoint(625, 0), QPoint(0, 342), QPoint(625, 342), QPoint(300, 344)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    for (QPoint inside : {QPoint(313, 170), QPoint(8, 1), QPoint(620, 330)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
    Type("pivolank");
    EXPECT_TRUE(window.mask().contains(QPoint(800, 200)));
    EXPECT_FALSE(window.mask().contains(QPoint(800, 453)));
}

TEST_F(WindowFixture, InTheSettingsExitHoverLeavesTheUpdateFaceDisabled)
{
    WriteSettings(TextOf(root / "nowhere"));
    ASSERT_FALSE(Load("-updatelocal"));
    ASSERT_TRUE(Find("cntSettings")->isVisible());
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Setari:");
    QTest::mouseMove(&window, Find("imgIesire")->geometry().center());
    EXPECT_EQ(Find<PictureBox>("imgIesire")->Picture(), "i_o");
    EXPECT_EQ(Find<PictureBox>("imgUpdate")->Picture(), "i_dis");
    QTest::mouseMove(&window, QPoint(300, 30));
    EXPECT_EQ(Find<PictureBox>("imgIesire")->Picture(), "i_n");
}

TEST_F(WindowFixture, AFolderChosenInTheSettingsFillsTheList)
{
    WriteTwoUpdates();
    WriteSettings(TextOf(root / "nowhere"));
    ASSERT_FALSE(Load("-updatelocal"));
    OnModal<QFileDialog>([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Selectati directorul:");
        ChooseFolder(dialog, QString::fromStdString(source.string()));
    });
    Find<QCheckBox>("chkCheck1")->click();
    EXPECT_EQ(window.ListLines(Element::lstUpdate), (std::vector<std::string> {"Update_0012", "Update_0013"}));
    EXPECT_EQ(Find<QLabel>("statUp")->text(), "2 update-uri disponibile .");
    EXPECT_TRUE(Find<QPushButton>("Command1")->isEnabled());
    EXPECT_EQ(Find<PictureBox>("imgUpdate")->Picture(), "i_n");
    EXPECT_FALSE(Find("cntSettings")->isVisible());
    EXPECT_TRUE(Find<QCheckBox>("chkCheck1")->isChecked());
    // As the file system names it, not in a case that does not exist.
    EXPECT_EQ(Find<QLabel>("lblPath")->text(), QString::fromStdString(source.string()));
}

struct DialogStartCase {
    const char* name;
    bool folderChosenBefore;
};

class FolderDialog : public WindowFixture, public testing::WithParamInterface<DialogStartCase> {};

TEST_P(FolderDialog, OpensAtTheChosenFolderElseAtHomeNotTheWorkingFolder)
{
    std::filesystem::path home = root / "home";
    std::filesystem::create_directories(home);
    ScopedVariable homeVariable("HOME", home.string());
    WriteSettings(TextOf(root / "nowhere"));
    ASSERT_FALSE(Load("-updatelocal"));
    if (GetParam().folderChosenBefore)
        windowed.state.LocalFolder = source.string();
    QString opened;
    OnModal<QFileDialog>([&opened](QFileDialog& dialog) {
        opened = dialog.directory().absolutePath();
        dialog.reject();
    });
    Find<QCheckBox>("chkCheck1")->click();
    std::filesystem::path expected = GetParam().folderChosenBefore ? source : home;
    EXPECT_EQ(opened.toStdString(), expected.string());
    EXPECT_NE(opened, QDir::currentPath());
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderDialog,
                         testing::Values(DialogStartCase {"NoFolderChosen", false},
                                         DialogStartCase {"AFolderChosen", true}),
                         [](const testing::TestParamInfo<DialogStartCase>& info) { return std::string(info.param.name); });

TEST_F(WindowFixture, TextsOfTheListsShowAsTheyStandNeverAsMarkup)
{
    ShowOffered();
    windowed.state.OfferedList = {{"12|15.12.2024|Update_0012.upd|<i>Detalii</i>|<b>x</b>|1"}, 1};
    ShowSelectedUpdate(windowed);
    window.SetText(Element::lblPath, "/media/<b>stick</b>");
    window.SetText(Element::Label5, "Inregistrez: <u>a.so</u>");
    // What a screen reader reads, and the window shows: the text itself, tags and all.
    auto shown = [this](const char* name) {
        return QAccessible::queryAccessibleInterface(Find(name))->text(QAccessible::Name);
    };
    EXPECT_EQ(shown("lblLink"), "<b>x</b>");
    EXPECT_EQ(shown("lblPath"), "/media/<b>stick</b>");
    EXPECT_EQ(shown("Label5"), "Inregistrez: <u>a.so</u>");
    for (QLabel* label : window.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    OnModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        box.buttons().front()->click();
    });
    window.ShowMessage({"Update", MessageIcon::Information, MessageButtons::Ok, "<b>x</b>"});
}

TEST_F(WindowFixture, AFolderWithoutTheListIsRefusedInABox)
{
    WriteSettings(TextOf(root / "nowhere"));
    ASSERT_FALSE(Load("-updatelocal"));
    OnModal<QFileDialog>([this](QFileDialog& dialog) {
        ChooseFolder(dialog, QString::fromStdString(root.Path().string()));
        OnModal<QMessageBox>([](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "Eroare");
            EXPECT_EQ(box.text(), "Nu gasesc 'index.dat' !");
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            ASSERT_EQ(box.buttons().size(), 1);
            EXPECT_EQ(box.buttons().front()->text(), "OK");
            box.buttons().front()->click();
        });
    });
    Find<QCheckBox>("chkCheck1")->click();
    EXPECT_FALSE(Find<QCheckBox>("chkCheck1")->isChecked());
    EXPECT_FALSE(Find<QPushButton>("Command1")->isEnabled());
    EXPECT_EQ(window.ListCount(Element::lstUpdate), 0);
}

TEST_F(WindowFixture, TheFacesActingAsButtonsArePushButtonsToAccessibility)
{
    ShowOffered();
    QAccessibleInterface* update = QAccessible::queryAccessibleInterface(Find("imgUpdate"));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->role(), QAccessible::Button);
    EXPECT_EQ(update->text(QAccessible::Name), "Update");
    EXPECT_FALSE(update->state().disabled);
    window.SetFace(Face::imgUpdate, FacePicture::i_dis);
    EXPECT_TRUE(update->state().disabled);
    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(Find("imgClose"));
    EXPECT_EQ(close->text(QAccessible::Name), "Inchidere");
    window.SetEnabled(Element::Command2, false);
    EXPECT_TRUE(close->state().disabled);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Find("imgIesire"))->text(QAccessible::Name), "Iesire");
}

TEST_F(WindowFixture, YesAndNoAreLabelledInRomanianAndTheAnswerIsTheButtonClicked)
{
    for (const char* button : {"&Da", "&Nu"}) {
        OnModal<QMessageBox>([button](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "Update");
            EXPECT_EQ(box.text(), "Atentie Ventaro se inchide !\nContinuati?");
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            std::vector<QString> labels;
            for (QAbstractButton* one : box.buttons())
                labels.push_back(one->text());
            std::sort(labels.begin(), labels.end());
            EXPECT_EQ(labels, (std::vector<QString> {"&Da", "&Nu"}));
            for (QAbstractButton* one : box.buttons())
                if (one->text() == button)
                    one->click();
        });
        MessageAnswer answer = window.ShowMessage(
            {"Update", MessageIcon::Question, MessageButtons::YesNo, "Atentie Ventaro se inchide !\r\nContinuati?"});
        EXPECT_EQ(answer, std::string(button) == "&Da" ? MessageAnswer::Yes : MessageAnswer::No);
    }
}

TEST_F(WindowFixture, TheSelfClosingBoxStaysOnTopAndClosesByItself)
{
    ShowOffered();
    OnModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.text(), "Update complet !");
        EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    });
    window.ShowTimedMessage({"Ventaro Update", MessageIcon::Information, MessageButtons::Ok, "Update complet !"}, 5000);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
