#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct DownloadSettings {
    std::string certificateFile;
    long connectSeconds = 30;
    long stallSeconds = 60;
};

DownloadSettings ReadDownloadSettings(const std::filesystem::path& iniFile);

struct DownloadResult {
    bool arrived = false;
    std::string reason;
};

DownloadResult DownloadFile(const std::string& url, const std::filesystem::path& target,
                            const DownloadSettings& settings, const std::function<void(int percent)>& showProgress);

bool FetchUrlToFile(const std::string& url, const std::filesystem::path& target, const DownloadSettings& settings);
