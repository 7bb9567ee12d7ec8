#include "tillpost/Dialogs.h"

#include "platform/DesktopMessage.h"
#include "tillpost/qt/DialogPrompts.h"
#include "tillpost/qt/SettingsDialog.h"

#include <QApplication>

#include <cstdio>

int RunDialogs(int& argc, char** argv, SenderSettings settings)
{
    // Without a desktop (and no window system chosen for the toolkit) the settings cannot
    // be shown: say so and how the program is started instead, and fail, so that a caller
    // that meant to send a receipt does not take it as printed.
    if (!DesktopPresent() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "tillpost: the settings dialog needs a desktop.\n%s\n", SyntaxHelp);
        return RuntimeError;
    }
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
