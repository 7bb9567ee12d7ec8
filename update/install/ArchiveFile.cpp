#include "update/install/ArchiveFile.h"

#include <algorithm>

bool ArchiveFile::Open(const std::filesystem::path& file)
{
    Close();
    file_ = FileHandle(file, FileHandle::Access::Reading);
    if (!file_.IsOpen())
        return false;
    size_ = std::max<int64_t>(file_.Size(), 0);
    return true;
}

void ArchiveFile::Close()
{
    file_.Close();
    size_ = 0;
}

bool ArchiveFile::ReadAt(int64_t offset, int64_t length, std::string& out)
{
    out.clear();
    if (!file_.IsOpen() || offset < 0 || length < 0 || offset > size_ || length > size_ - offset)
        return false;
    out.resize(static_cast<size_t>(length));
    if (!file_.ReadAt(offset, out.data(), out.size())) {
        out.clear();
        return false;
    }
    return true;
}
