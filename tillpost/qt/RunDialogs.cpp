#include "tillpost/Dialogs.h"

#include "platform/DesktopMessage.h"
#include "tillpost/qt/DialogPrompts.h"
#include "tillpost/qt/SettingsDialog.h"

#include <QApplication>

int RunDialogs(int& argc, char** argv, SenderSettings settings)
{
    // No window system chosen for the toolkit either.
    if (!DesktopPresent() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return DialogsWithoutDesktop();
    QApplication application(argc, argv);
    MessageBoxDisplay display;
    Printer printer(std::move(settings), display);
    try {
        QtDialogPrompts prompts;
        SenderSession session{printer, printer.Settings().Speed(), false, {}};
        SettingsDialog dialog(session, prompts);
        dialog.exec();
        return printer.ReportError(NoError);
    } catch (...) {
        return printer.ReportError(RuntimeError);
    }
}
