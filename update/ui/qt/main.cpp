// The updater: its main window is the view of the start-up driver and of the installation,
// whose load decides everything the updater does by itself.

#include "update/ui/qt/Form1.h"
#include "update/ui/Form1Handlers.h"
#include "update/ui/qt/Form2.h"
#include "update/ui/qt/WindowSystem.h"

#include "update/install/Installation.h"
#include "update/startup/ProcessControl.h"
#include "update/startup/ProcessUpdater.h"
#include "update/startup/StartupDriver.h"

#include "platform/EventPump.h"
#include "platform/SessionEnd.h"

#include <QApplication>
#include <QSocketNotifier>

#include <memory>

int main(int argc, char** argv)
{
    WindowSystemChoice windowSystem = ChooseWindowSystem();
    // The arguments are the updater's: Qt is given none to interpret.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    SetEventPump([] { QCoreApplication::processEvents(); });

    Form1 window(WindowsCanBeSeen(windowSystem));
    SystemProcesses processes;
    Updater updater = UpdaterOfThisProcess(argc, argv, window, processes);
    Installation installation(updater);
    AttachInstallation(installation);
    std::unique_ptr<Form2> information;
    updater.modes.showInformationWindow = [&](Updater& shown) {
        if (!window.CanShow("the information window"))
            return;
        information = std::make_unique<Form2>(shown);
        information->ShowCentred();
    };
    window.Attach(installation);

    // The session's end closes the windows as the system closes them.
    std::unique_ptr<QSocketNotifier> sessionEnd;
    if (int ending = CatchSessionEnd(); ending >= 0) {
        sessionEnd = std::make_unique<QSocketNotifier>(ending, QSocketNotifier::Read);
        QObject::connect(sessionEnd.get(), &QSocketNotifier::activated, [&updater, &processes, ending] {
            TakeSessionEnd(ending);
            Form_Unload(updater);
            processes.StopNow(0);
        });
    }

    Form_Load(updater);
    if (!window.isVisible() && !(information && information->isVisible()))
        processes.StopNow(0);
    processes.StopNow(application.exec());
}
