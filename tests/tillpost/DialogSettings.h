#pragma once

#include "platform/Profile.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The six settings the settings dialog writes, as the file holds them: show, shownum,
// caption, oem, speed, file ("<none>" for one that is missing).
inline std::vector<std::string> DialogSettings(const std::filesystem::path& file)
{
    std::vector<std::string> values;
    for (auto [section, key] : {std::pair{"error", "show"}, {"error", "shownum"}, {"error", "caption"},
                                {"main", "oem"}, {"main", "speed"}, {"log", "file"}})
        values.push_back(ReadProfileString(file, section, key, "<none>"));
    return values;
}
