#include "platform/RegistryStore.h"

#include "platform/Clock.h"
#include "platform/Wait.h"
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr std::uint64_t LockPatience = 10000;
constexpr std::uint64_t LockRetryInterval = 10;

// The store folder's lock, held while it lives; the files themselves are replaced by
// renames, so the lock is on the folder that stays.
class StoreLock {
public:
    StoreLock()
    {
        std::error_code error;
        std::filesystem::create_directories(RegistryFolder(), error);
        fd_ = open(RegistryFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Writers hold the lock for one read and one write; one that holds it far longer
        // is stuck, and waiting for it would hang this process too.
        const std::uint64_t giveUp = CurrentClock().Milliseconds() + LockPatience;
        while (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || CurrentClock().Milliseconds() >= giveUp) {
                close(fd_);
                fd_ = -1;
                break;
            }
            WaitMilliseconds(LockRetryInterval);
        }
    }
    ~StoreLock()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace

std::filesystem::path RegistryFolder()
{
    const char* configured = std::getenv("VENTARO_REGISTRY_DIR");
    return configured && *configured ? configured : "/var/lib/ventaro/registry";
}

std::filesystem::path RegistryStoreFile(RegistryRoot root)
{
    return RegistryFolder() / (RootKeyName(root) + ".reg");
}

std::string KeyPath(RegistryRoot root, std::string_view subkey)
{
    while (!subkey.empty() && subkey.front() == '\\')
        subkey.remove_prefix(1);
    return subkey.empty() ? RootKeyName(root) : RootKeyName(root) + "\\" + std::string(subkey);
}

RegistrySnapshot ReadRegistry(RegistryRoot root)
{
    std::string name = RootKeyName(root);
    if (name.empty())
        return {RegistryFile::Parse(""), EINVAL};
    int fd = open(RegistryStoreFile(root).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        if (error == ENOENT)
            return {RegistryFile::Fresh(name), 0};
        return {RegistryFile::Parse(""), error};
    }
    std::string bytes;
    char buffer[65536];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            int error = errno;
            close(fd);
            return {RegistryFile::Parse(""), error};
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return {RegistryFile::Parse(bytes), 0};
}

bool ChangeRegistry(RegistryRoot root, const std::function<bool(RegistryFile&)>& change)
{
    if (RootKeyName(root).empty())
        return false;
    StoreLock lock;
    if (!lock.Held())
        return false;
    RegistrySnapshot snapshot = ReadRegistry(root);
    if (snapshot.error != 0 || !change(snapshot.file))
        return false;
    return ReplaceFileAtomically(RegistryStoreFile(root), snapshot.file.Text());
}
