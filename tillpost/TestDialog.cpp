#include "tillpost/TestDialog.h"

#include "tillpost/Centring.h"
#include "tillpost/WidgetNames.h"
#include "tillpost/ComPorts.h"
#include "tillpost/CommandLine.h"
#include "tillpost/PortList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QStyle>
#include <QTemporaryFile>

const char* const TestReceipt = "BELUN\r\nPSOME TEXT HERE\r\nT0000010000 TOTAL\r\nEND BELUN\r\n";

namespace {

constexpr int AddressLimit = 259;
constexpr int PortCapacity = 256;

// Holds the wait cursor while a test talks to the printer.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

std::filesystem::path PathOf(const QString& name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

} // namespace

TestDialog::TestDialog(SenderSession& session, DialogPrompts& prompts, QWidget* settingsDialog)
    : QDialog(settingsDialog), session_(session), prompts_(prompts)
{
    setWindowTitle("Test");
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));

    address_ = Named(new QComboBox, "cboAddress");
    address_->setEditable(true);
    address_->lineEdit()->setMaxLength(AddressLimit);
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
    FillPortList(address_, true, ListComPorts(PortCapacity, session_.printer.Settings()));
    address_->setEditText(typed);
}

std::string TestDialog::Address() const
{
    return CompleteAddress(ToLocal(address_->currentText()), session_.rateInUse);
}

void TestDialog::OpenPrinter()
{
    session_.printer.OpenPrinter(Address());
    serialNumber_->setText(FromLocal(session_.printer.SerialNumber()));
    serialNumber_->repaint();
}

void TestDialog::RunTest()
{
    Printer& printer = session_.printer;
    printer.SetTestMode();
    WaitCursor waiting;
    printer.ClearLastError();
    OpenPrinter();
    session_.testSendsFile = file_->isChecked();
    std::filesystem::path file;
    // The toolkit names no folder when the one the system gives is not there; the receipt
    // must not land at the root then.
    QString temporaryFolder = QDir::tempPath();
    QTemporaryFile receipt(temporaryFolder + "/tfpXXXXXX");
    if (session_.testSendsFile) {
        session_.testFile = ToLocal(path_->text());
        file = PathOf(path_->text());
    } else if (!temporaryFolder.isEmpty() && receipt.open()) {
        receipt.write(TestReceipt);
        receipt.close();
        file = PathOf(receipt.fileName());
    }
    if (unsigned count = printer.ValidateCommandFile(file))
        printer.SendCommandFile(file, count);
    if (!receipt.fileName().isEmpty())
        receipt.remove();
    if (printer.LastError() == NoError)
        prompts_.Information(this, "TFP test", "Test Finished.");
}

void TestDialog::Detect()
{
    session_.printer.SetTestMode();
    WaitCursor waiting;
    session_.printer.ClearLastError();
    serialNumber_->clear();
    serialNumber_->repaint();
    OpenPrinter();
}

void TestDialog::ChooseFile()
{
    QString chosen = prompts_.ChooseFile(this, "Text Files (*.txt);;All Files (*)", path_->text(), true);
    if (chosen.isEmpty())
        return;
    path_->setText(chosen);
    file_->setChecked(true);
}
