#include "update/source/TargetFile.h"

namespace {

constexpr std::size_t BufferBytes = 256 * 1024;

} // namespace

TargetFile::TargetFile(std::filesystem::path file, Opening opening) : file_(std::move(file)), buffer_(BufferBytes)
{
    out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.open(file_, std::ios::binary | (opening == Opening::Appending ? std::ios::app : std::ios::trunc));
    opened_ = out_.is_open();
}

bool TargetFile::Append(std::string_view bytes)
{
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out_.good();
}

bool TargetFile::Finish()
{
    out_.close();
    return opened_ && !out_.fail();
}

bool TargetFile::Empty()
{
    out_.close();
    std::ofstream emptied(file_, std::ios::binary | std::ios::trunc);
    emptied.close();
    return !emptied.fail();
}
