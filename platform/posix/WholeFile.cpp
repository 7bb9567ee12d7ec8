#include "platform/WholeFile.h"

#include "platform/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <system_error>

namespace {

bool WriteAndClose(int fd, std::string_view bytes)
{
    bool written = WriteAll(fd, bytes.data(), bytes.size());
    return close(fd) == 0 && written;
}

void AppendNumber(std::string& text, unsigned long long value)
{
    char digits[20];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A name beside the file that no other writer, in this process or another, uses at the same
// time: a random part of the process's own and a number of the thread's own. A thread uses
// the same name for every replacement of the file, so that the kernel's cache of names does
// not grow by one with every call. The thread's buffer holds it: nothing is allocated.
int CreateTemporaryBeside(const char* file, mode_t mode, std::string& temporary)
{
    static const unsigned long long processPart = std::random_device{}() * 0x100000000ull + std::random_device{}();
    static std::atomic<unsigned long long> threads{0};
    thread_local const unsigned long long threadPart = threads++;
    // Another attempt gets past a temporary file left by a writer that died.
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary.assign(file);
        temporary += '.';
        AppendNumber(temporary, processPart);
        temporary += '-';
        AppendNumber(temporary, threadPart);
        temporary += '-';
        AppendNumber(temporary, static_cast<unsigned long long>(attempt));
        temporary += ".tmp";
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the file the mode. It was created with it, less what the umask took off, and is
// changed only then.
bool GiveMode(int fd, mode_t mode)
{
    struct stat created {};
    return fstat(fd, &created) == 0 && ((created.st_mode & 07777) == mode || fchmod(fd, mode) == 0);
}

bool ReplaceUnflushed(const char* file, std::string_view bytes, std::optional<mode_t> kept)
{
    thread_local std::string temporary;
    int fd = CreateTemporaryBeside(file, kept.value_or(0666), temporary);
    if (fd < 0)
        return false;
    bool permitted = !kept || GiveMode(fd, *kept);
    if (WriteAndClose(fd, bytes) && permitted && rename(temporary.c_str(), file) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

// The folder's names on the disk: a file renamed into it stays renamed after a power cut.
bool SyncFolder(const std::filesystem::path& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

// Everything up to the end, or nothing when a read fails.
std::optional<std::string> ReadToEnd(int fd)
{
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return content;
        content.append(buffer, static_cast<size_t>(got));
    }
}

bool ReplaceKeeping(const char* file, std::string_view bytes, const struct stat& old)
{
    return ReplaceUnflushed(file, bytes, S_ISREG(old.st_mode) ? std::optional(old.st_mode & 07777) : std::nullopt);
}

// The names a thread has found in use, by their hashes: a caller that draws into the same
// files again and again is spared the exclusive open that fails, and any other name is first
// tried as a new one. A wrong guess costs one call, never a wrong result.
class NamesInUse {
public:
    bool Holds(std::string_view name) const
    {
        const size_t hash = Hash(name);
        for (size_t probe = 0; probe < Probes; ++probe) {
            const size_t slot = slots[(hash + probe) % slots.size()];
            if (slot == hash)
                return true;
            if (slot == Empty)
                return false;
        }
        return false;
    }
    // Past a full neighbourhood the name takes its first slot from the one there.
    void Add(std::string_view name)
    {
        const size_t hash = Hash(name);
        for (size_t probe = 0; probe < Probes; ++probe) {
            size_t& slot = slots[(hash + probe) % slots.size()];
            if (slot == Empty || slot == hash) {
                slot = hash;
                return;
            }
        }
        slots[hash % slots.size()] = hash;
    }

private:
    static constexpr size_t Empty = 0;
    static constexpr size_t Probes = 8;
    static size_t Hash(std::string_view name) { return std::hash<std::string_view>{}(name) | 1; }

    std::array<size_t, 1024> slots{};
};

} // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file)
{
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<std::string> content;
    if (fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode))
        content = ReadToEnd(fd);
    close(fd);
    return content;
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
    std::string pattern = TemporaryPatternFor(file).native();
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;

    mode_t mode = 0644;
    struct stat old {};
    if (stat(file.c_str(), &old) == 0)
        mode = old.st_mode & 07777;

    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(pattern.c_str(), file.c_str()) == 0)
        return SyncFolder(folder);
    unlink(pattern.c_str());
    return false;
}

bool WriteFileUnflushed(const char* name, std::string_view bytes)
{
    size_t length = std::strlen(name);
    if (length == 0 || name[length - 1] == '/')
        return false;
    thread_local NamesInUse inUse;
    const std::string_view text(name, length);
    struct stat old {};
    if (inUse.Holds(text) && stat(name, &old) == 0)
        return ReplaceKeeping(name, bytes, old);
    // No reader holds an old file of a name not in use: the new one is written in place.
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        if (WriteAndClose(fd, bytes))
            return true;
        unlink(name);
        return false;
    }
    if (errno != EEXIST)
        return false;
    inUse.Add(text);
    if (stat(name, &old) == 0)
        return ReplaceKeeping(name, bytes, old);
    // A link to nothing, or deleted meanwhile: replaced by a file of its own.
    return ReplaceUnflushed(name, bytes, std::nullopt);
}
