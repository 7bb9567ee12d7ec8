#include "tillpost/qt/TestDialog.h"

#include "tillpost/qt/Centring.h"
#include "tillpost/qt/WidgetNames.h"
#include "tillpost/qt/PortList.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QStyle>

namespace {

// Holds the wait cursor while a test talks to the printer.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TestDialog::TestDialog(SenderSession& session, DialogPrompts& prompts, QWidget* settingsDialog)
    : QDialog(settingsDialog), session_(session), prompts_(prompts),
      form_(session, [this](const std::string& serialNumber) {
          serialNumber_->setText(FromLocal(serialNumber));
          serialNumber_->repaint();
      })
{
    setWindowTitle("Test");
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));

    address_ = Named(new QComboBox, "cboAddress");
    address_->setEditable(true);
    address_->lineEdit()->setMaxLength(TestForm::AddressLimit);
    auto* baudRate = Named(new QLabel("Baud rate: " + QString::number(session_.rateInUse)), "lblBaud");
    serialNumber_ = Named(new QLineEdit, "txtSerial");
    serialNumber_->setReadOnly(true);
    auto* detect = Named(new QPushButton("&?"), "cmdDetect");
    receipt_ = Named(new QRadioButton("Send &non fiscal receipt"), "optReceipt");
    file_ = Named(new QRadioButton("Send &file:"), "optFile");
    path_ = Named(new QLineEdit, "txtPath");
    auto* browse = Named(new QPushButton("..."), "cmdBrowse");
    auto* test = Named(new QPushButton("&Test"), "cmdTest");
    test->setDefault(true);
    auto* cancel = Named(new QPushButton("Cancel"), "cmdCancel");

    auto* layout = new QGridLayout(this);
    layout->addWidget(address_, 0, 0, 1, 2);
    layout->addWidget(baudRate, 0, 2);
    layout->addWidget(serialNumber_, 1, 0, 1, 2);
    layout->addWidget(detect, 1, 2);
    layout->addWidget(receipt_, 2, 0, 1, 3);
    layout->addWidget(file_, 3, 0);
    layout->addWidget(path_, 3, 1);
    layout->addWidget(browse, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(test);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 4, 0, 1, 3);

    CentreOnWorkArea(this, settingsDialog);
    RefillPorts();
    address_->setCurrentIndex(0);
    (session_.testSendsFile ? file_ : receipt_)->setChecked(true);
    path_->setText(FromLocal(session_.testFile));

    if (monitor_.Descriptor() >= 0) {
        deviceChanges_ = new QSocketNotifier(monitor_.Descriptor(), QSocketNotifier::Read, this);
        connect(deviceChanges_, &QSocketNotifier::activated, this, [this] {
            if (monitor_.TakeChanges())
                RefillPorts();
        });
    }
    connect(test, &QPushButton::clicked, this, &TestDialog::RunTest);
    connect(detect, &QPushButton::clicked, this, &TestDialog::Detect);
    connect(browse, &QPushButton::clicked, this, &TestDialog::ChooseFile);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &QDialog::reject);
}

void TestDialog::RefillPorts()
{
    QString typed = address_->currentText();
    FillPortList(address_, true, form_.PresentPorts());
    address_->setEditText(typed);
}

void TestDialog::RunTest()
{
    WaitCursor waiting;
    if (form_.RunTest(ToLocal(address_->currentText()), file_->isChecked(), ToLocal(path_->text())))
        prompts_.Information(this, TestFinishedCaption, TestFinishedText);
}

void TestDialog::Detect()
{
    WaitCursor waiting;
    form_.Detect(ToLocal(address_->currentText()));
}

void TestDialog::ChooseFile()
{
    QString chosen = prompts_.ChooseFile(this, QtFilter(CommandFileFilters), path_->text(), true);
    if (chosen.isEmpty())
        return;
    path_->setText(chosen);
    file_->setChecked(true);
}
