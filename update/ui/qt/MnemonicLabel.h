#pragma once

#include <QLabel>

// A label that shows the letter after "&" underlined, as the captions of the picture buttons
// and the title show their access keys. The access key itself belongs to the keyboard twin,
// so the label takes none: a second shortcut on the same key would leave both dead.
class MnemonicLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
