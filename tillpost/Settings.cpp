#include "tillpost/Settings.h"

#include "platform/Profile.h"

namespace {

constexpr size_t CaptionLimit = 499;

std::string ComKey(unsigned port)
{
    return "COM" + std::to_string(port);
}

} // namespace

bool SenderSettings::ShowErrors() const
{
    return ReadProfileInt(file_, "error", "show", 0) == 1;
}

bool SenderSettings::ShowErrorNumber() const
{
    return ReadProfileInt(file_, "error", "shownum", 0) == 1;
}

std::string SenderSettings::Caption() const
{
    std::string caption = ReadProfileString(file_, "error", "caption", "Fiscal Printer");
    if (caption.size() > CaptionLimit)
        caption.resize(CaptionLimit);
    return caption;
}

int SenderSettings::ProtocolType() const
{
    return ReadProfileInt(file_, "main", "type", 0) == 1 ? 1 : 0;
}

bool SenderSettings::Oem() const
{
    return ReadProfileInt(file_, "main", "oem", 0) == 1;
}

unsigned SenderSettings::Speed() const
{
    return static_cast<unsigned>(ReadProfileInt(file_, "main", "speed", 9600));
}

bool SenderSettings::UseHardware() const
{
    return ReadProfileInt(file_, "main", "usehardware", 0) == 1;
}

std::string SenderSettings::CheckNumberFile() const
{
    return ReadProfileString(file_, "log", "file", "");
}

ComNameTable SenderSettings::ComNames() const
{
    return [file = file_](unsigned port) { return ReadProfileString(file, "ports", ComKey(port), ""); };
}

std::string SenderSettings::PortDevice(unsigned port) const
{
    return ComPortDevice(port, ComNames());
}

bool SenderSettings::SetProtocolType(int type) const
{
    return WriteProfileString(file_, "main", "type", std::to_string(type));
}

bool SenderSettings::Save(const DialogValues& values) const
{
    bool saved = WriteProfileString(file_, "error", "show", values.show ? "1" : "0");
    saved = WriteProfileString(file_, "error", "shownum", values.showNumber ? "1" : "0") && saved;
    saved = WriteProfileString(file_, "error", "caption", values.caption) && saved;
    saved = WriteProfileString(file_, "main", "oem", values.oem ? "1" : "0") && saved;
    saved = WriteProfileString(file_, "main", "speed", std::to_string(values.speed)) && saved;
    return WriteProfileString(file_, "log", "file", values.checkNumberFile) && saved;
}

std::filesystem::path SettingsFileOf(const std::filesystem::path& program)
{
    std::filesystem::path file = program;
    if (file.has_extension())
        file.replace_extension(".ini");
    else
        file += ".ini";
    return file;
}
