#include "tillpost/Dialogs.h"

#include "platform/TextLines.h"
#include "tillpost/ErrorCodes.h"
#include "tillpost/SettingsForm.h"

#include <cstdio>
#include <string>

int DialogsWithoutDesktop()
{
    // The help's lines end in CR LF, as the dialog shows them; on the text stream each ends in
    // "\n", which the stream writes as the system's line end (CR LF on Windows, not CR CR LF).
    std::string text = "tillpost: the settings dialog needs a desktop.\n";
    for (const TextLine& line : SplitLines(SyntaxHelp))
        text += line.text + "\n";
    std::fputs(text.c_str(), stderr);
    return RuntimeError;
}
