#pragma once

#include "tillpost/qt/DialogPrompts.h"
#include "tillpost/SenderSession.h"
#include "tillpost/TestForm.h"

#include "platform/SerialDeviceMonitor.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSocketNotifier;

// Sends the built-in test receipt or a chosen file to a printer, and shows the serial
// number the printer reports (TestForm does the work). Errors are shown and the dialog
// goes on.
class TestDialog : public QDialog {
    Q_OBJECT
public:
    TestDialog(SenderSession& session, DialogPrompts& prompts, QWidget* settingsDialog);

    // Lists the present ports afresh, keeping the text typed in the address field.
    void RefillPorts();

private:
    void RunTest();
    void Detect();
    void ChooseFile();

    SenderSession& session_;
    DialogPrompts& prompts_;
    TestForm form_;
    QComboBox* address_;
    QLineEdit* serialNumber_;
    QRadioButton* receipt_;
    QRadioButton* file_;
    QLineEdit* path_;
    SerialDeviceMonitor monitor_;
    QSocketNotifier* deviceChanges_ = nullptr;
};
