#include "platform/SpecialFolder.h"

#include <cstdlib>

std::string GetSpecialFolderPath(int folderId)
{
    if (folderId != SystemFolderId)
        return "";
    const char* configured = std::getenv("VENTARO_SYSTEM_DIR");
    return configured && *configured ? configured : "/usr/local/lib/ventaro";
}

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}
