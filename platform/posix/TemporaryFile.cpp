#include "platform/TemporaryFile.h"

#include "platform/WriteAll.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::filesystem::path TemporaryFolder()
{
    const char* configured = std::getenv("TMPDIR");
    return configured && *configured ? configured : "/tmp";
}

} // namespace

TemporaryFile::TemporaryFile(std::string_view prefix, std::string_view bytes)
{
    std::string pattern = (TemporaryFolder() / (std::string(prefix) + "XXXXXX")).string();
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    bool written = WriteAll(fd, bytes.data(), bytes.size());
    written = close(fd) == 0 && written;
    if (written)
        path_ = pattern;
    else
        unlink(pattern.c_str());
}

TemporaryFile::~TemporaryFile()
{
    if (!path_.empty())
        unlink(path_.c_str());
}
