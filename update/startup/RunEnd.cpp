#include "update/startup/RunEnd.h"

#include "platform/PathText.h"

bool AskToRestart(Updater& updater)
{
    MessageAnswer answer = updater.view.ShowMessage(
        {"Ventaro Update", MessageIcon::Question, MessageButtons::YesNo,
         "Pentru finalizarea actualizarii este necesara restartarea sistemului !\r\nRestartati?"});
    if (answer != MessageAnswer::Yes)
        return false;
    updater.processes.RestartSystem();
    return true;
}

MessageBoxText UnwrittenFilesMessage(const std::vector<std::filesystem::path>& files)
{
    std::string text;
    for (const std::filesystem::path& file : files)
        text += (text.empty() ? "" : "\r\n") + ("Nu pot scrie '" + TextOfPath(file) + "' !");
    return {"Eroare", MessageIcon::Error, MessageButtons::Ok, text};
}
