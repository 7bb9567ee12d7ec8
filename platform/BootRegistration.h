#pragma once

#include <optional>
#include <string>
#include <string_view>

// A component left for the next boot is registered again then, by a value under the RunOnce
// key of HKEY_LOCAL_MACHINE holding the command RegSvr32.exe /s "path", which is carried out
// once and deleted: by Windows itself at the next logon, by ventaro-boot on POSIX, which
// carries out commands of this one form only.

constexpr std::string_view RunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// True for a path holding ".ocx" or ".dll" in any letter case: a component.
bool IsComponentPath(std::string_view path);

// The command that registers the library: RegSvr32.exe /s "library".
std::string RegistrationCommand(std::string_view library);

// Writes the RunOnce value of that name, the command that registers the library. Nothing
// when it was written; else why not.
std::optional<std::string> ScheduleRegistrationAtBoot(std::string_view library, std::string_view valueName);

// The library of a command of that one form (the program's name and the switch in any letter
// case), with an absolute path that holds no quote and no line end; nothing for any other
// text.
std::optional<std::string> RegistrationPath(std::string_view command);
