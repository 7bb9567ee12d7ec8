#include "tillpost/CheckNumberFile.h"

#include "platform/Profile.h"

std::error_code DeleteCheckNumberFile(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::remove(file, error);
    // A path through a file names nothing that could be left behind.
    if (error == std::errc::not_a_directory)
        error.clear();
    return error;
}

bool WriteCheckNumberFile(const std::filesystem::path& file, std::string_view number)
{
    return WriteProfileString(file, "check", "number", number);
}
