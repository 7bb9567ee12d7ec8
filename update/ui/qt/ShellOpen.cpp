#include "update/ui/qt/ShellOpen.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// One letter before a colon would be a drive, not a scheme.
bool HasScheme(const QUrl& url)
{
    return url.isValid() && url.scheme().size() > 1;
}

} // namespace

bool ShellOpen(const std::string& documentOrLink)
{
    QByteArray text = QByteArray::fromStdString(documentOrLink);
    QUrl link(QString::fromLocal8Bit(text), QUrl::StrictMode);
    if (HasScheme(link))
        return QDesktopServices::openUrl(link);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(QFile::decodeName(text)).absoluteFilePath()));
}
