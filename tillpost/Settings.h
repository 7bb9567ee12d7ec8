#pragma once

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
    // The device that stands for "COMn": the key of section "ports", else /dev/ttyS<n-1>.
    std::string PortDevice(unsigned port) const;
    // The port a COM key maps explicitly, or an empty text.
    std::string MappedPort(unsigned port) const;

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
