#include "tillpost/Dialogs.h"

#include "tillpost/ErrorCodes.h"
#include "tillpost/SettingsForm.h"

#include <cstdio>

// The Win32 dialogs are yet to come: a start without the three arguments behaves as one
// without a desktop.
int RunDialogs(int&, char**, SenderSettings)
{
    std::fprintf(stderr, "tillpost: the settings dialog needs a desktop.\n%s\n", SyntaxHelp);
    return RuntimeError;
}
