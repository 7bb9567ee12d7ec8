#include "tillpost/CommandLineDisplay.h"

#include "platform/DesktopMessage.h"

void CommandLineDisplay::ShowError(const std::string& caption, const std::string& text)
{
    ShowDesktopMessage(MessageIcon::Error, caption, text);
}
