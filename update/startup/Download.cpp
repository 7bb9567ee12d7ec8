#include "update/startup/Download.h"

#include <fstream>

// Until the HTTP client lands every download fails, leaving its target empty.
DownloadSettings ReadDownloadSettings(const std::filesystem::path&)
{
    return {};
}

DownloadResult DownloadFile(const std::string&, const std::filesystem::path& target, const DownloadSettings&,
                            const std::function<void(int)>&)
{
    std::ofstream(target, std::ios::binary | std::ios::trunc);
    return {false, "HTTP downloads are not built yet"};
}

bool FetchUrlToFile(const std::string&, const std::filesystem::path&, const DownloadSettings&)
{
    return false;
}
