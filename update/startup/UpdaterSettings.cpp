#include "update/startup/UpdaterSettings.h"

#include "platform/FileOps.h"
#include "platform/IniValue.h"
#include "platform/TextLines.h"

std::filesystem::path AppIniPath(const Updater& updater)
{
    return updater.InProgramFolder("App.ini");
}

void WriteDefaultSettings(const Updater& updater)
{
    std::filesystem::path settings = AppIniPath(updater);
    if (!TrimBlanks(ReadIniValue("Update", "AdresaUpdate", settings)).empty())
        return;
    WriteIniValue("Application Name", "AppNameUpdate", "Ventaro.exe", settings);
    WriteIniValue("Update", "AdresaUpdate", DefaultUpdateSource, settings);
    WriteIniValue("Update", "EroareInternet", "1", settings);
}

bool ReadSourceSettings(Updater& updater)
{
    std::filesystem::path settings = AppIniPath(updater);
    UpdaterState& state = updater.state;
    state.UpdateSource = ReadIniValue("Update", "AdresaUpdate", settings);
    if (state.UpdateSource.empty() || !FileExists(settings))
        return false;
    state.PosAppName = ReadIniValue("Application Name", "AppNameUpdate", settings);
    state.Download = ReadDownloadSettings(settings);
    state.Trust = ReadSourceTrust(settings);
    return true;
}
