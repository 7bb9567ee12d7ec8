// Starts the updater in a program folder as a till would, without windows: the driver, and
// the click of Update when it offers updates. Questions are answered No. With
// $VENTARO_KILL_AT_PUMP = N the child kills itself at the Nth handling of window events.
#include "startup/FakeProcesses.h"
#include "startup/RecordingView.h"

#include "update/install/Installation.h"
#include "update/install/UpdateRun.h"
#include "update/startup/StartupDriver.h"

#include "platform/EventPump.h"
#include "platform/SpecialFolder.h"

#include "support/FakeClock.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

long pumped = 0;

// The run's own ends stop the child as the real program stops, after writing how often it
// handled window events to $VENTARO_PUMP_COUNT.
class ChildProcesses : public FakeProcesses {
public:
    [[noreturn]] void StopNow(int exitCode) override
    {
        if (const char* countFile = std::getenv("VENTARO_PUMP_COUNT"))
            std::ofstream(countFile) << pumped << "\n";
        std::exit(exitCode);
    }
};

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: update_run_child PROGRAM-FOLDER\n";
        return 2;
    }
    long killAt = std::getenv("VENTARO_KILL_AT_PUMP") ? std::atol(std::getenv("VENTARO_KILL_AT_PUMP")) : 0;
    SetEventPump([killAt] {
        if (++pumped == killAt)
            raise(SIGKILL);
    });
    FakeClock clock;
    RecordingView view;
    ChildProcesses processes;
    Updater updater{.state = {},
                    .programFolder = argv[1],
                    .systemFolder = GetSpecialFolderPath(SystemFolderId),
                    .ownPath = std::filesystem::path(argv[1]) / "update.exe",
                    .commandLine = "",
                    .view = view,
                    .processes = processes,
                    .modes = {}};
    processes.ownPath = &updater.ownPath;
    Installation installation(updater);
    AttachInstallation(installation);
    updater.modes.showInformationWindow = [](Updater&) {};
    try {
        Form_Load(updater);
        UpdateRun(installation);
    } catch (const ProcessStopped& stopped) {
        processes.StopNow(stopped.exitCode);
    }
    return 3;
}
