#include "platform/WholeFile.h"

#include "platform/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace {

// ".name.vtmp-" and six random characters: no file of anyone else's is named so.
constexpr std::string_view LeftoverMark = ".vtmp-";
constexpr size_t RandomPart = 6;

bool IsLeftover(const std::string& name)
{
    return name.size() > 1 + LeftoverMark.size() + RandomPart && name.front() == '.'
        && name.compare(name.size() - RandomPart - LeftoverMark.size(), LeftoverMark.size(), LeftoverMark) == 0;
}

void SyncFolder(const std::filesystem::path& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(content).str();
}

std::optional<std::string> WriteNewFile(const std::filesystem::path& file, std::string_view bytes)
{
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::system_category().message(errno);
    int failure = WriteAll(fd, bytes.data(), bytes.size()) ? 0 : errno;
    if (close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0)
        return std::nullopt;
    unlink(file.c_str());
    return std::system_category().message(failure);
}

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = TemporaryPatternFor(file);
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;

    mode_t mode = 0644;
    struct stat old {};
    if (stat(file.c_str(), &old) == 0)
        mode = old.st_mode & 07777;

    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(pattern.c_str(), file.c_str()) == 0) {
        SyncFolder(folder);
        return true;
    }
    unlink(pattern.c_str());
    return false;
}

std::string TemporaryPatternFor(const std::filesystem::path& target)
{
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    return (folder / ("." + target.filename().string() + std::string(LeftoverMark) + std::string(RandomPart, 'X'))).string();
}

void RemoveReplacementLeftovers(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::recursive_directory_iterator entries(folder, error), end;
    for (; !error && entries != end; entries.increment(error)) {
        if (entries->is_regular_file(error) && !entries->is_symlink(error) && IsLeftover(entries->path().filename().string()))
            std::filesystem::remove(entries->path(), error);
        error.clear();
    }
}
