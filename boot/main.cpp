#include "boot/BootActions.h"

#include "platform/RegistryStore.h"
#include "platform/TrustedPath.h"

#include <iostream>

// Run once at boot: the file operations the updater left first, then the registrations.
int main(int argc, char**)
{
    if (argc > 1) {
        std::cerr << "usage: ventaro-boot\n"
                     "Carries out the file operations and registrations left for the next boot.\n";
        return 2;
    }
    // The store says which files to move and which libraries to load, so as the superuser a
    // store that others may change is not followed.
    if (RunsAsSuperuser() && !RegistryStoreIsPrivate()) {
        std::cerr << "ventaro-boot: the registry store " << RegistryFolder().string()
                  << " may be changed by other users; nothing was carried out\n";
        return 1;
    }
    bool filesDone = CarryOutPendingFileOperations(std::cout, std::cerr);
    bool registrationsDone = CarryOutRunOnce(std::cout, std::cerr);
    return filesDone && registrationsDone ? 0 : 1;
}
