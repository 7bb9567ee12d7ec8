/*
 * Wraps bind mounts and tmpfs mounts in objects that undo them when they end. A failed mount
 * leaves mounted_ false and its reason in failure_, and the destructors then unmount nothing.
 */
#include "e2e/Mounts.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

std::string Why(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

} // namespace

HeldFile::HeldFile(fs::path file) : file_(std::move(file))
{
    mounted_ = mount(file_.c_str(), file_.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (!mounted_)
        failure_ = Why("cannot bind " + file_.string() + " over itself");
}

void HeldFile::Release()
{
    // Runs again from the destructor, so mounted_ is cleared to make the second call do nothing.
    if (mounted_)
        umount2(file_.c_str(), MNT_DETACH);
    mounted_ = false;
}

SmallDisk::SmallDisk(fs::path folder, std::uint64_t bytes) : folder_(std::move(folder))
{
    fs::create_directories(folder_);
    std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_)
        failure_ = Why("cannot mount a tmpfs on " + folder_.string());
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallDisk::Resize(std::uint64_t bytes)
{
    std::string options = "size=" + std::to_string(bytes);
    // A remount changes the size and keeps the files; the flags are given again because it sets
    // them anew.
    return mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

std::uint64_t SmallDisk::UsedBytes() const
{
    struct statvfs disk {};
    if (statvfs(folder_.c_str(), &disk) != 0)
        return 0;
    // Used blocks times their size: 65536 blocks with 65000 free, at 4096 bytes, give 2195456.
    return (disk.f_blocks - disk.f_bfree) * disk.f_frsize;
}

void SmallDisk::KeepCopy() const
{
    std::error_code ignored;
    fs::copy(folder_, folder_.string() + ".kept", fs::copy_options::recursive, ignored);
}
