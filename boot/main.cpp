#include "boot/BootActions.h"

#include <iostream>

// Run once at boot: the file operations the updater left first, then the registrations.
int main(int argc, char**)
{
    if (argc > 1) {
        std::cerr << "usage: ventaro-boot\n"
                     "Carries out the file operations and registrations left for the next boot.\n";
        return 2;
    }
    bool filesDone = CarryOutPendingFileOperations(std::cout, std::cerr);
    bool registrationsDone = CarryOutRunOnce(std::cout, std::cerr);
    return filesDone && registrationsDone ? 0 : 1;
}
