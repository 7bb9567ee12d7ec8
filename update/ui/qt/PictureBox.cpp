#include "update/ui/qt/PictureBox.h"

#include "update/ui/qt/SkinPictures.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace {

class AccessibleFace : public QAccessibleWidget {
public:
    explicit AccessibleFace(PictureBox* face)
        : QAccessibleWidget(face, QAccessible::Button, face->ButtonName())
        , face_(face)
    {
        addControllingSignal(QStringLiteral("Clicked()"));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.disabled = state.disabled || !face_->Acting();
        state.focusable = false;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && face_->Acting())
            emit face_->Clicked();
    }

private:
    PictureBox* face_;
};

QAccessibleInterface* AccessibleFaces(const QString&, QObject* object)
{
    auto* face = qobject_cast<PictureBox*>(object);
    if (face && face->IsAccessibleButton())
        return new AccessibleFace(face);
    return nullptr;
}

} // namespace

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
{
    static const bool installed = (QAccessible::installFactory(AccessibleFaces), true);
    (void)installed;
    setMouseTracking(true);
}

void PictureBox::SetPicture(const QString& name)
{
    if (name == picture_)
        return;
    picture_ = name;
    pixmap_ = name.isEmpty() ? QPixmap() : SkinPicture(name, devicePixelRatioF());
    update();
}

void PictureBox::AccessibleAsButton(const QString& name)
{
    buttonName_ = name;
    setAccessibleName(name);
}

void PictureBox::SetActing(bool acting)
{
    if (acting == acting_)
        return;
    acting_ = acting;
    if (!IsAccessibleButton())
        return;
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (pixmap_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    emit Pressed(event->button());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    emit Moved(event->buttons());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    emit Released(event->button());
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}
