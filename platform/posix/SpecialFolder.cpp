#include "platform/SpecialFolder.h"

#include <cstdlib>

std::string GetSpecialFolderPath(int folderId)
{
    if (folderId != SystemFolderId)
        return "";
    const char* configured = std::getenv("VENTARO_SYSTEM_DIR");
    return configured && *configured ? configured : "/usr/local/lib/ventaro";
}

std::filesystem::path ProgramPath()
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

std::filesystem::path ProgramFolder()
{
    return ProgramPath().parent_path();
}
