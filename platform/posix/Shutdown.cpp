#include "platform/Shutdown.h"

#include "platform/Process.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace {

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

} // namespace

std::vector<std::string> ShutdownCommand(int mode)
{
    switch (mode) {
    case 0:
        return {"loginctl", "terminate-user", std::to_string(getuid())};
    case 1:
        return {"systemctl", "halt"};
    case 2: {
        const char* configured = std::getenv("VENTARO_REBOOT_COMMAND");
        if (configured && *configured)
            return Words(configured);
        return {"systemctl", "reboot"};
    }
    case 8:
        return {"systemctl", "poweroff"};
    default:
        return {};
    }
}

void ExitWindowsMode(int mode)
{
    std::vector<std::string> command = ShutdownCommand(mode);
    if (!command.empty())
        ShellAndWait(command, WindowStyle::Hidden);
}
