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
    std::string temporary = TemporaryPatternFor(to);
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

bool MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (FileInUse(from) || FileInUse(to))
        return false;
    if (rename(from.c_str(), to.c_str()) == 0)
        return true;
    return errno == EXDEV && CopyFileOver(from, to) && DeleteFile(from);
}

bool DeleteFile(const std::filesystem::path& file)
{
    if (FileInUse(file) || FolderExists(file))
        return false;
    return unlink(file.c_str()) == 0;
}

bool ResetAttributes(const std::filesystem::path& file)
{
    struct stat status {};
    return stat(file.c_str(), &status) == 0 && chmod(file.c_str(), (status.st_mode & 07777) | S_IWUSR) == 0;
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
    return chmod(file.c_str(), permissions & 0777) == 0;
}
