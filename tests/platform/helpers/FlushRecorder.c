// Loaded into a child: each fsync, fdatasync, syncfs and rename it makes is added, in order,
// as one line to the file $VENTARO_FLUSH_LOG, its fields parted by tabs:
//   fsync PATH          (fdatasync likewise; PATH is what the descriptor names)
//   syncfs DEVICE       (the number of the file system the descriptor is on)
//   rename FROM TO      (only those that were made)
// With $VENTARO_FAIL_FOLDER_SYNC set, an fsync of a folder fails with EIO, as it does on a
// disk that went away; with $VENTARO_FAIL_SYNCFS set, every syncfs does.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// Each line is one write of its own, so that a child ended at once loses none.
static void Record(const char* kind, const char* first, const char* second)
{
    const char* log = getenv("VENTARO_FLUSH_LOG");
    if (!log)
        return;
    char line[8192];
    int length = snprintf(line, sizeof line, "%s\t%s%s%s\n", kind, first, second ? "\t" : "", second ? second : "");
    if (length <= 0 || (size_t)length >= sizeof line)
        return;
    int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    ssize_t written = write(fd, line, (size_t)length);
    (void)written;
    close(fd);
}

static void RecordDescriptor(const char* kind, int fd)
{
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t length = readlink(link, path, sizeof path - 1);
    path[length < 0 ? 0 : length] = '\0';
    Record(kind, path, NULL);
}

static int IsFolder(int fd)
{
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

int fsync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    int saved = errno;
    RecordDescriptor("fsync", fd);
    if (getenv("VENTARO_FAIL_FOLDER_SYNC") && IsFolder(fd)) {
        errno = EIO;
        return -1;
    }
    errno = saved;
    return real(fd);
}

int fdatasync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    int saved = errno;
    RecordDescriptor("fsync", fd);
    errno = saved;
    return real(fd);
}

int syncfs(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    int saved = errno;
    struct stat status;
    char device[32] = "?";
    if (fstat(fd, &status) == 0)
        snprintf(device, sizeof device, "%llu", (unsigned long long)status.st_dev);
    Record("syncfs", device, NULL);
    if (getenv("VENTARO_FAIL_SYNCFS")) {
        errno = EIO;
        return -1;
    }
    errno = saved;
    return real(fd);
}

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    int result = real(from, to);
    int saved = errno;
    if (result == 0)
        Record("rename", from, to);
    errno = saved;
    return result;
}
