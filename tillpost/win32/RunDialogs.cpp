#include "tillpost/Dialogs.h"

#include "platform/DesktopMessage.h"
#include "tillpost/win32/DialogPrompts.h"
#include "tillpost/win32/SettingsDialog.h"

#include <commctrl.h>

int RunDialogs(int&, char**, SenderSettings settings)
{
    if (!DesktopPresent())
        return DialogsWithoutDesktop();
    // The controls of version 6, which the program's manifest asks for.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    ErrorBoxDisplay display;
    Printer printer(std::move(settings), display);
    try {
        SenderSession session{printer, printer.Settings().Speed(), false, {}};
        if (!ShowSettingsDialog(session))
            return DialogsWithoutDesktop();
        return printer.ReportError(NoError);
    } catch (...) {
        return printer.ReportError(RuntimeError);
    }
}
