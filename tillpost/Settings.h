#pragma once

#include "platform/SerialPorts.h"

#include <filesystem>
#include <string>

// The settings file beside the program. Every value is read when it is used, so a change
// saved by the settings dialog takes effect for the next test without a restart.
class SenderSettings {
public:
    explicit SenderSettings(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& File() const { return file_; }

    bool ShowErrors() const;
    bool ShowErrorNumber() const;
    std::string Caption() const;
    int ProtocolType() const;
    bool Oem() const;
    unsigned Speed() const;
    bool UseHardware() const;
    std::string CheckNumberFile() const;
    // The device to open for "COMn" (on Linux the key "COMn" of section "ports" names it).
    std::string PortDevice(unsigned port) const;
    // Section "ports", the stand-in for the system's COM names where it has none.
    ComNameTable ComNames() const;

    bool SetProtocolType(int type) const;

    // The six values the settings dialog owns, written together.
    struct DialogValues {
        bool show = false;
        bool showNumber = false;
        std::string caption;
        bool oem = false;
        unsigned speed = 9600;
        std::string checkNumberFile;
    };
    bool Save(const DialogValues& values) const;

private:
    std::filesystem::path file_;
};

// The program's own path with its extension replaced by ".ini".
std::filesystem::path SettingsFileOf(const std::filesystem::path& program);
