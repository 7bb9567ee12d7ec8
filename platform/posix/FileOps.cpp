#include "platform/FileOps.h"

#include "platform/FileInUse.h"
#include "platform/WholeFile.h"
#include "platform/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

bool CopyBytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!WriteAll(to, buffer, static_cast<size_t>(got)))
            return false;
    }
}

// The error the last failing call left, never none.
std::error_code SystemReason()
{
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// Gives a plain file the mode made from its present one. The file is opened without
// following a link, and changed through that descriptor, so that another user of a shared
// folder who puts a link in its place cannot have another file changed.
template <typename NewMode>
bool ChangePermissions(const std::filesystem::path& file, NewMode newMode)
{
    int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool changed = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && fchmod(fd, newMode(status.st_mode)) == 0;
    close(fd);
    return changed;
}

} // namespace

bool FileExists(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::exists(file, error) && !std::filesystem::is_directory(file, error);
}

bool FolderExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (FileInUse(to))
        return false;
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat status {};
    std::string temporary = TemporaryPatternFor(to).native();
    int target = fstat(source, &status) == 0 && S_ISREG(status.st_mode) ? mkostemp(temporary.data(), O_CLOEXEC) : -1;
    if (target < 0) {
        close(source);
        return false;
    }
    bool ok = CopyBytes(source, target) && fchmod(target, status.st_mode & 0777) == 0 && fsync(target) == 0;
    ok = close(target) == 0 && ok;
    close(source);
    if (ok && rename(temporary.c_str(), to.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

bool LinkOrCopyFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (FileInUse(to))
        return false;
    return link(from.c_str(), to.c_str()) == 0 || CopyFileOver(from, to);
}

bool MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& why)
{
    why.clear();
    if (FileInUse(from) || FileInUse(to))
        why = std::make_error_code(std::errc::device_or_resource_busy);
    else if (rename(from.c_str(), to.c_str()) != 0 && (errno != EXDEV || !CopyFileOver(from, to) || !DeleteFile(from)))
        why = SystemReason();
    return !why;
}

bool DeleteFile(const std::filesystem::path& file, std::error_code& why)
{
    why.clear();
    if (FileInUse(file))
        why = std::make_error_code(std::errc::device_or_resource_busy);
    else if (FolderExists(file))
        why = std::make_error_code(std::errc::is_a_directory);
    else if (unlink(file.c_str()) != 0)
        why = SystemReason();
    return !why;
}

bool ResetAttributes(const std::filesystem::path& file)
{
    return ChangePermissions(file, [](mode_t mode) { return (mode & 07777) | S_IWUSR; });
}

std::optional<unsigned> FilePermissions(const std::filesystem::path& file)
{
    struct stat status {};
    if (stat(file.c_str(), &status) != 0)
        return std::nullopt;
    return status.st_mode & 0777;
}

bool SetFilePermissions(const std::filesystem::path& file, unsigned permissions)
{
    return ChangePermissions(file, [permissions](mode_t) { return static_cast<mode_t>(permissions & 0777); });
}
