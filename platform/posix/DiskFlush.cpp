#include "platform/DiskFlush.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path FolderOf(const fs::path& file)
{
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// A descriptor on the file's file system: the file itself, or its folder when the file
// cannot be read.
int OpenOnFileSystemOf(const fs::path& file)
{
    int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return fd >= 0 ? fd : open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::string Reason(const fs::path& file, int error)
{
    return file.string() + ": " + std::system_category().message(error);
}

} // namespace

std::optional<std::string> FlushToDisk(const std::vector<fs::path>& files)
{
    std::set<dev_t> flushed;
    for (const fs::path& file : files) {
        // A file gone meanwhile leaves its folder's names to be flushed.
        struct stat status {};
        if (stat(file.c_str(), &status) != 0 && stat(FolderOf(file).c_str(), &status) != 0)
            return Reason(file, errno);
        if (flushed.contains(status.st_dev))
            continue;
        int fd = OpenOnFileSystemOf(file);
        if (fd < 0)
            return Reason(file, errno);
        int failure = syncfs(fd) == 0 ? 0 : errno;
        close(fd);
        if (failure != 0)
            return Reason(file, failure);
        flushed.insert(status.st_dev);
    }
    return std::nullopt;
}
