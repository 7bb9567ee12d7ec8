#include "tillpost/CheckNumberFile.h"

#include "platform/Profile.h"

void DeleteCheckNumberFile(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

bool WriteCheckNumberFile(const std::filesystem::path& file, std::string_view number)
{
    return WriteProfileString(file, "check", "number", number);
}
