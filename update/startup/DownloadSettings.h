#pragma once

#include <filesystem>
#include <string>

// How downloads reach the update server.
struct DownloadSettings {
    // A file of trusted certificates (PEM) for a shop's own server; empty: the system's.
    std::string certificateFile;
    // Seconds to wait for the connection.
    long connectSeconds = 30;
    // Seconds without a byte after which a transfer fails.
    long stallSeconds = 60;
};

// The settings from section "Update" of the given "App.ini": `CertificatCA`, `TimpConectare`
// and `TimpAsteptare`. A relative certificate path starts in the folder of the file. A time
// that is blank, not a number or not above zero keeps its default.
DownloadSettings ReadDownloadSettings(const std::filesystem::path& iniFile);
