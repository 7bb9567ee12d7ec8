// tillpost: sends a command file (a fiscal receipt) to a fiscal printer and ends with the
// outcome as its exit code. Started without exactly three arguments it opens its settings
// on a desktop, and fails without one.

#include "platform/DesktopMessage.h"
#include "platform/SpecialFolder.h"
#include "tillpost/CommandLine.h"
#include "tillpost/CommandLineDisplay.h"
#include "tillpost/DialogPrompts.h"
#include "tillpost/SettingsDialog.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>

namespace {

// The settings file lies beside the program and carries its name.
SenderSettings ProgramSettings()
{
    std::filesystem::path program = ProgramPath();
    return SenderSettings(SettingsFileOf(program.empty() ? std::filesystem::path("tillpost") : program));
}

int RunDialogs(int& argc, char** argv)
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
    Printer printer(ProgramSettings(), display);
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return RunDialogs(argc, argv);
    CommandLineDisplay display;
    Printer printer(ProgramSettings(), display);
    try {
        return RunCommandLine(printer, argv[1], argv[2], argv[3]);
    } catch (...) {
        return printer.ReportError(RuntimeError);
    }
}
