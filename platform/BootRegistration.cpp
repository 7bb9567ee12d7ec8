#include "platform/BootRegistration.h"

#include "platform/RegistryEditor.h"
#include "platform/TextLines.h"

#include <filesystem>

namespace {

constexpr std::string_view Program = "RegSvr32.exe";
constexpr std::string_view Silent = "/s";

// Takes a word up to the next blank, and the blanks after it.
std::string_view TakeWord(std::string_view& text)
{
    size_t blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(blank));
    return word;
}

} // namespace

bool IsComponentPath(std::string_view path)
{
    std::string lower = ToLowerAscii(path);
    return lower.find(".ocx") != std::string::npos || lower.find(".dll") != std::string::npos;
}

std::string RegistrationCommand(std::string_view library)
{
    return std::string(Program) + " " + std::string(Silent) + " \"" + std::string(library) + "\"";
}

std::optional<std::string> ScheduleRegistrationAtBoot(std::string_view library, std::string_view valueName)
{
    RegistryEditor registry;
    if (!registry.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnceKey))
        return "the RunOnce key could not be opened";
    bool written = registry.WriteRegistryValue(valueName, RegistrationCommand(library), RegSz);
    registry.CloseRegistryKey();
    if (!written)
        return "its RunOnce value " + std::string(valueName) + " could not be written";
    return std::nullopt;
}

std::optional<std::string> RegistrationPath(std::string_view command)
{
    std::string_view rest = TrimBlanks(command);
    if (!EqualsIgnoringCase(TakeWord(rest), Program) || !EqualsIgnoringCase(TakeWord(rest), Silent))
        return std::nullopt;
    if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"')
        return std::nullopt;
    std::string_view path = rest.substr(1, rest.size() - 2);
    if (!std::filesystem::path(path).is_absolute()
        || path.find_first_of(std::string_view("\"\0\r\n", 4)) != std::string_view::npos)
        return std::nullopt;
    return std::string(path);
}
