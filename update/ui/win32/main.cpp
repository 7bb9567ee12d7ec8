// The updater on Win32: its main window is the view of the start-up driver and of the
// installation, whose load decides everything the updater does by itself.

#include "update/ui/win32/Form1.h"
#include "update/ui/win32/Form2.h"
#include "update/ui/win32/MessageLoop.h"

#include "update/ui/UpdateInformation.h"
#include "update/ui/UpdaterEvents.h"

#include "update/install/Installation.h"
#include "update/startup/ProcessControl.h"
#include "update/startup/ProcessUpdater.h"
#include "update/startup/StartupDriver.h"

#include "platform/EventPump.h"

#include <objbase.h>

#include <memory>

int main(int argc, char** argv)
{
    // The windows' thread is a single-threaded apartment: the skin's decoder and the folder
    // dialog are COM objects.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetEventPump(PumpWaitingMessages);

    Form1 window;
    SystemProcesses processes;
    Updater updater = UpdaterOfThisProcess(argc, argv, window, processes);
    Installation installation(updater);
    AttachInstallation(installation);
    std::unique_ptr<Form2> information;
    // Closing the information window ends the program.
    updater.modes.showInformationWindow = [&](Updater& shown) {
        information = std::make_unique<Form2>(LoadUpdateInformation(shown), [&processes] { processes.StopNow(0); });
        information->ShowCentred();
    };
    UpdaterEvents events(installation);
    window.Attach(events);

    Form_Load(updater);
    if (!IsWindowVisible(window.Handle()) && !(information && IsWindowVisible(information->Handle())))
        processes.StopNow(0);
    processes.StopNow(RunMessageLoop());
}
