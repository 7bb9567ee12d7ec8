#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture of the skin that takes the mouse: a face of a picture button, a focus frame, or
// (without a picture) the transparent overlay that lays the button over its caption. It
// reports the mouse and leaves the rules to the window. A face that acts as a button is
// exposed to accessibility as a push button named by its caption, disabled while it does
// not act (AccessibleAsButton).
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent);

    // The skin picture shown by its name; none for an empty name.
    void SetPicture(const QString& name);
    const QString& Picture() const { return picture_; }

    void AccessibleAsButton(const QString& name);
    bool IsAccessibleButton() const { return !buttonName_.isEmpty(); }
    const QString& ButtonName() const { return buttonName_; }
    void SetActing(bool acting);
    bool Acting() const { return acting_; }

signals:
    void Pressed(Qt::MouseButton button);
    void Moved(Qt::MouseButtons buttons);
    void Released(Qt::MouseButton button);
    // The left button was pressed and released over the picture.
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString picture_;
    QPixmap pixmap_;
    QString buttonName_;
    bool acting_ = true;
};
