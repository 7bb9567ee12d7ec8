#include "update/ui/qt/MessageBoxes.h"

#include "update/ui/qt/SystemText.h"

#include "update/ui/MessageButtonLabels.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>
#include <vector>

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

// The box with its buttons and the answer each gives.
struct Box {
    explicit Box(const MessageBoxText& message)
    {
        box.setIcon(IconOf(message.icon));
        box.setWindowTitle(DisplayText(message.title));
        // A box may show a line of a list or a file's name: as it stands, never as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(DisplayText(message.text));
        for (const MessageButtonLabel& label : MessageButtonLabels(message.buttons)) {
            QMessageBox::ButtonRole role = label.answer == MessageAnswer::Yes ? QMessageBox::YesRole
                                         : label.answer == MessageAnswer::No  ? QMessageBox::NoRole
                                                                              : QMessageBox::AcceptRole;
            QPushButton* button = box.addButton(QString::fromLatin1(label.label.data(), label.label.size()), role);
            answers.emplace_back(button, label.answer);
        }
        box.setDefaultButton(answers.front().first);
        box.setEscapeButton(answers.back().first);
    }

    MessageAnswer Answer() const
    {
        for (auto [button, answer] : answers)
            if (box.clickedButton() == button)
                return answer;
        return answers.back().second;
    }

    QMessageBox box;
    std::vector<std::pair<QPushButton*, MessageAnswer>> answers;
};

} // namespace

MessageAnswer ShowMessageBox(const MessageBoxText& message)
{
    Box shown(message);
    shown.box.exec();
    return shown.Answer();
}

void ShowTimedMessageBox(const MessageBoxText& message, std::chrono::milliseconds shown)
{
    Box timed(message);
    timed.box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QTimer::singleShot(shown, &timed.box, [&timed] { timed.box.done(0); });
    timed.box.exec();
}
