#include "update/ui/qt/MnemonicLabel.h"

#include <QPainter>
#include <QStyle>

void MnemonicLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()) | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), foregroundRole());
}
