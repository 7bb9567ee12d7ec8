#include "update/ui/BrowseForFolder.h"

#include <QFile>
#include <QFileDialog>

std::string BrowseForFolder(const QString& prompt)
{
    QString folder = QFileDialog::getExistingDirectory(nullptr, prompt, QString(), QFileDialog::ShowDirsOnly);
    return QFile::encodeName(folder).toStdString();
}
