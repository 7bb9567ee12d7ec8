#include "update/ui/qt/SystemText.h"

QString ShownText(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes);
}

std::string SystemBytes(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}
