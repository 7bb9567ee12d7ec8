#include "update/ui/qt/BrowseForFolder.h"

#include <QFile>
#include <QFileDialog>

std::string BrowseForFolder(const QString& prompt, const std::string& startFolder)
{
    QString start = QFile::decodeName(QByteArray::fromStdString(startFolder));
    QString folder = QFileDialog::getExistingDirectory(nullptr, prompt, start, QFileDialog::ShowDirsOnly);
    return QFile::encodeName(folder).toStdString();
}
