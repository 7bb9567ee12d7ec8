#include "tillpost/qt/SettingsDialog.h"

#include "tillpost/qt/Centring.h"
#include "tillpost/qt/WidgetNames.h"
#include "tillpost/qt/TestDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

SettingsDialog::SettingsDialog(SenderSession& session, DialogPrompts& prompts, QWidget* parent)
    : QDialog(parent), session_(session), prompts_(prompts), form_(session)
{
    setWindowTitle("Tova Fiscal Printer mode");
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));

    dos_ = Named(new QRadioButton("&DOS"), "optDos");
    windows_ = Named(new QRadioButton("&Windows (CP1251)"), "optWindows");
    auto* encoding = new QGroupBox("Input file encoding");
    auto* encodingLayout = new QVBoxLayout(encoding);
    encodingLayout->addWidget(dos_);
    encodingLayout->addWidget(windows_);

    show_ = Named(new QCheckBox("Show error &messages"), "chkShow");
    showNumber_ = Named(new QCheckBox("Show error &number in messages"), "chkShowNum");
    caption_ = Named(new QLineEdit, "txtCaption");
    auto* error = new QGroupBox("Error");
    auto* errorLayout = new QGridLayout(error);
    errorLayout->addWidget(show_, 0, 0, 1, 2);
    errorLayout->addWidget(showNumber_, 1, 0, 1, 2);
    errorLayout->addWidget(new QLabel("Caption:"), 2, 0);
    errorLayout->addWidget(caption_, 2, 1);

    checkNumberFile_ = Named(new QLineEdit, "txtFile");
    auto* browse = Named(new QPushButton("..."), "cmdBrowse");
    auto* checkNumber = new QGroupBox("Check number file");
    auto* checkNumberLayout = new QHBoxLayout(checkNumber);
    checkNumberLayout->addWidget(checkNumberFile_);
    checkNumberLayout->addWidget(browse);

    speed_ = Named(new QComboBox, "cboSpeed");
    auto* test = Named(new QPushButton("&Test..."), "cmdTest");
    save_ = Named(new QPushButton("&Save"), "cmdSave");
    save_->setDefault(true);
    auto* exit = Named(new QPushButton("E&xit"), "cmdExit");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(speed_);
    buttons->addWidget(test);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(encoding);
    layout->addWidget(error);
    layout->addWidget(checkNumber);
    layout->addWidget(Named(new QLabel(SyntaxHelp), "lblSyntax"));
    layout->addLayout(buttons);

    // The opening state, before any change can enable Save.
    const SenderSettings::DialogValues& opening = form_.Opening();
    (opening.oem ? windows_ : dos_)->setChecked(true);
    show_->setChecked(opening.show);
    showNumber_->setChecked(opening.showNumber);
    caption_->setText(FromLocal(opening.caption));
    checkNumberFile_->setText(FromLocal(opening.checkNumberFile));
    for (unsigned rate : DialogRates)
        speed_->addItem(QString::number(rate));
    speed_->setCurrentIndex(static_cast<int>(form_.RateEntry()));
    ShowStates();
    CentreOnWorkArea(this, this);

    connect(dos_, &QRadioButton::clicked, this, &SettingsDialog::Changed);
    connect(windows_, &QRadioButton::clicked, this, &SettingsDialog::Changed);
    connect(caption_, &QLineEdit::textChanged, this, &SettingsDialog::Changed);
    connect(show_, &QCheckBox::clicked, this, [this](bool ticked) {
        form_.ShowTicked(ticked);
        ShowStates();
    });
    connect(showNumber_, &QCheckBox::clicked, this, &SettingsDialog::Changed);
    connect(checkNumberFile_, &QLineEdit::textChanged, this, &SettingsDialog::Changed);
    connect(browse, &QPushButton::clicked, this, &SettingsDialog::ChooseCheckNumberFile);
    connect(test, &QPushButton::clicked, this, &SettingsDialog::OpenTest);
    connect(speed_, &QComboBox::activated, this, &SettingsDialog::SpeedChosen);
    connect(save_, &QPushButton::clicked, this, &SettingsDialog::Save);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // The end of the desktop session ends the dialog as Exit does.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &QDialog::reject);
}

void SettingsDialog::ShowStates()
{
    save_->setEnabled(form_.SaveEnabled());
    showNumber_->setEnabled(form_.ShowNumberEnabled());
}

void SettingsDialog::Changed()
{
    form_.Changed();
    ShowStates();
}

void SettingsDialog::SpeedChosen(int index)
{
    form_.RateChosen(DialogRates.at(static_cast<size_t>(index)));
    ShowStates();
}

void SettingsDialog::Save()
{
    SenderSettings::DialogValues values;
    values.show = show_->isChecked();
    values.showNumber = showNumber_->isChecked();
    values.caption = ToLocal(caption_->text());
    values.oem = windows_->isChecked();
    values.checkNumberFile = ToLocal(checkNumberFile_->text());
    if (!form_.Save(values))
        prompts_.Information(this, windowTitle(), FromLocal(form_.SaveFailure()));
    ShowStates();
}

void SettingsDialog::ChooseCheckNumberFile()
{
    QString chosen = prompts_.ChooseFile(this, QtFilter(CheckNumberFileFilters), checkNumberFile_->text(), false);
    if (!chosen.isEmpty())
        checkNumberFile_->setText(chosen);
}

void SettingsDialog::OpenTest()
{
    TestDialog test(session_, prompts_, this);
    test.exec();
}
