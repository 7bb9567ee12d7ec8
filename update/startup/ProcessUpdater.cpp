#include "update/startup/ProcessUpdater.h"

#include "platform/SpecialFolder.h"

namespace {

std::string CommandLineText(int argc, char** argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i)
        text += (i > 1 ? " " : "") + std::string(argv[i]);
    return text;
}

} // namespace

Updater UpdaterOfThisProcess(int argc, char** argv, UpdaterView& view, ProcessControl& processes)
{
    return Updater {.state = {},
                    .programFolder = ProgramFolder(),
                    .systemFolder = GetSpecialFolderPath(SystemFolderId),
                    .ownPath = ProgramPath(),
                    .commandLine = CommandLineText(argc, argv),
                    .view = view,
                    .processes = processes,
                    .modes = {}};
}
