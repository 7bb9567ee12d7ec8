#include "update/install/ArchiveFile.h"

bool ArchiveFile::Open(const std::filesystem::path& file)
{
    Close();
    in_.open(file, std::ios::binary);
    if (!in_)
        return false;
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    size_ = error ? 0 : static_cast<int64_t>(size);
    return true;
}

void ArchiveFile::Close()
{
    if (in_.is_open())
        in_.close();
    in_.clear();
    size_ = 0;
}

bool ArchiveFile::ReadAt(int64_t offset, int64_t length, std::string& out)
{
    out.clear();
    if (!in_.is_open() || offset < 0 || length < 0 || offset > size_ || length > size_ - offset)
        return false;
    out.resize(static_cast<size_t>(length));
    in_.clear();
    in_.seekg(offset);
    in_.read(out.data(), length);
    if (in_.gcount() != length) {
        out.clear();
        return false;
    }
    return true;
}
