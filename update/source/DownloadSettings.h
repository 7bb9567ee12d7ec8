#pragma once

#include "platform/HttpGet.h"

#include <filesystem>

// The settings from section "Update" of the given "App.ini": `CertificatCA`, `TimpConectare`
// and `TimpAsteptare`. A relative certificate path starts in the folder of the file. A time
// that is blank, not a number or not above zero keeps its default.
DownloadSettings ReadDownloadSettings(const std::filesystem::path& iniFile);
