#include "tillpost/Dialogs.h"

#include "tillpost/ErrorCodes.h"
#include "tillpost/SettingsForm.h"

#include <cstdio>

int DialogsWithoutDesktop()
{
    std::fprintf(stderr, "tillpost: the settings dialog needs a desktop.\n%s\n", SyntaxHelp);
    return RuntimeError;
}
