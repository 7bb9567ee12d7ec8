#include "tillpost/DialogPrompts.h"

#include <QFileDialog>
#include <QMessageBox>


QString FromLocal(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToLocal(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

void QtDialogPrompts::Information(QWidget* owner, const QString& caption, const QString& text)
{
    QMessageBox::information(owner, caption, text);
}

QString QtDialogPrompts::ChooseFile(QWidget* owner, const QString& filter, const QString& start, bool mustExist)
{
    QFileDialog dialog(owner, QString(), start, filter);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void MessageBoxDisplay::ShowError(const std::string& caption, const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, FromLocal(caption), FromLocal(text), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.raise();
    box.activateWindow();
    box.exec();
}
