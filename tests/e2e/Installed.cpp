/*
 * Looks a program up by file name in three fixed folders, ignoring PATH.
 */
#include "e2e/Installed.h"

#include <filesystem>

bool Installed(const std::string& program)
{
    for (const char* folder : {"/usr/bin/", "/usr/sbin/", "/usr/local/bin/"})
        if (std::filesystem::exists(folder + program))
            return true;
    return false;
}
