// tillpost: sends a command file (a fiscal receipt) to a fiscal printer and ends with the
// outcome as its exit code. Started without exactly three arguments it opens its settings
// on a desktop.

#include "platform/SpecialFolder.h"
#include "tillpost/CommandLine.h"
#include "tillpost/CommandLineDisplay.h"
#include "tillpost/Dialogs.h"

#include <filesystem>

namespace {

// The settings file lies beside the program and carries its name.
SenderSettings ProgramSettings()
{
    std::filesystem::path program = ProgramPath();
    return SenderSettings(SettingsFileOf(program.empty() ? std::filesystem::path("tillpost") : program));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return RunDialogs(argc, argv, ProgramSettings());
    CommandLineDisplay display;
    Printer printer(ProgramSettings(), display);
    try {
        return RunCommandLine(printer, argv[1], argv[2], argv[3]);
    } catch (...) {
        return printer.ReportError(RuntimeError);
    }
}
