#include "update/ui/MessageBoxes.h"

#include "update/ui/SystemText.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

QMessageBox::Icon IconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

QString DisplayText(const std::string& bytes)
{
    return ShownText(bytes).replace("\r\n", "\n");
}

// The box with its buttons; yes is null for an OK box.
struct Box {
    explicit Box(const MessageBoxText& message)
    {
        box.setIcon(IconOf(message.icon));
        box.setWindowTitle(DisplayText(message.title));
        // A box may show a line of a list or a file's name: as it stands, never as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(DisplayText(message.text));
        if (message.buttons == MessageButtons::YesNo) {
            yes = box.addButton("&Da", QMessageBox::YesRole);
            QPushButton* no = box.addButton("&Nu", QMessageBox::NoRole);
            box.setDefaultButton(yes);
            box.setEscapeButton(no);
        } else {
            QPushButton* ok = box.addButton("OK", QMessageBox::AcceptRole);
            box.setDefaultButton(ok);
            box.setEscapeButton(ok);
        }
    }

    QMessageBox box;
    QPushButton* yes = nullptr;
};

} // namespace

MessageAnswer ShowMessageBox(const MessageBoxText& message)
{
    Box shown(message);
    shown.box.exec();
    if (!shown.yes)
        return MessageAnswer::Ok;
    return shown.box.clickedButton() == shown.yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void ShowTimedMessageBox(const MessageBoxText& message, std::chrono::milliseconds shown)
{
    Box timed(message);
    timed.box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QTimer::singleShot(shown, &timed.box, [&timed] { timed.box.done(0); });
    timed.box.exec();
}
