#include "tillpost/CheckNumberFile.h"

#include "platform/Profile.h"

#include <cerrno>

std::error_code DeleteCheckNumberFile(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::remove(file, error);
    // A path through a file names nothing that could be left behind.
    if (error == std::errc::not_a_directory)
        error.clear();
    return error;
}

std::error_code WriteCheckNumberFile(const std::filesystem::path& file, std::string_view number)
{
    errno = 0;
    if (WriteProfileString(file, "check", "number", number))
        return {};
    // The reason of the step that failed; a failure without one is still a failure.
    return {errno != 0 ? errno : EIO, std::system_category()};
}
