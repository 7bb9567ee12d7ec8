#include "tillpost/qt/DialogPrompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

QString QtFilter(std::span<const FileFilter> filters)
{
    auto text = [](std::string_view part) { return QString::fromLatin1(part.data(), static_cast<qsizetype>(part.size())); };
    QStringList choices;
    for (const FileFilter& filter : filters) {
        QString label = text(filter.label);
        // Qt lists the names of a choice by the patterns in its label.
        if (!label.contains('('))
            label += QString(" (%1)").arg(filter.pattern == "*.*" ? QString("*") : text(filter.pattern));
        choices << label;
    }
    return choices.join(";;");
}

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
