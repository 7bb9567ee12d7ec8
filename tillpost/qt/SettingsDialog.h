#pragma once

#include "tillpost/qt/DialogPrompts.h"
#include "tillpost/SenderSession.h"
#include "tillpost/SettingsForm.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The dialog of a start without the three arguments: the settings, and the way to the test.
// What its controls mean and when they are enabled is SettingsForm's.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(SenderSession& session, DialogPrompts& prompts, QWidget* parent = nullptr);

private:
    void Save();
    void ChooseCheckNumberFile();
    void OpenTest();
    void SpeedChosen(int index);
    void Changed();
    // Enables the controls as the form says.
    void ShowStates();

    SenderSession& session_;
    DialogPrompts& prompts_;
    SettingsForm form_;
    QRadioButton* dos_;
    QRadioButton* windows_;
    QLineEdit* caption_;
    QCheckBox* show_;
    QCheckBox* showNumber_;
    QLineEdit* checkNumberFile_;
    QComboBox* speed_;
    QPushButton* save_;
};
