#include "update/source/DownloadSettings.h"

#include "platform/IniValue.h"
#include "platform/PathText.h"

#include <charconv>

namespace {

long Seconds(const std::filesystem::path& iniFile, std::string_view key, long fallback)
{
    std::string text = ReadIniValue("Update", key, iniFile);
    long seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds <= 0)
        return fallback;
    return seconds;
}

} // namespace

DownloadSettings ReadDownloadSettings(const std::filesystem::path& iniFile)
{
    DownloadSettings settings;
    std::string certificates = ReadIniValue("Update", "CertificatCA", iniFile);
    if (!certificates.empty())
        settings.certificateFile = TextOfPath(iniFile.parent_path() / PathOfText(certificates));
    settings.connectSeconds = Seconds(iniFile, "TimpConectare", settings.connectSeconds);
    settings.stallSeconds = Seconds(iniFile, "TimpAsteptare", settings.stallSeconds);
    return settings;
}
