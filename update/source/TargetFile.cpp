#include "update/source/TargetFile.h"

namespace {

constexpr std::size_t BufferBytes = 256 * 1024;

} // namespace

TargetFile::TargetFile(std::filesystem::path file, Opening opening)
    : file_(std::move(file)),
      handle_(file_, opening == Opening::Appending ? FileHandle::Access::Appending : FileHandle::Access::WritingAnew),
      opened_(handle_.IsOpen()), failed_(!opened_)
{
    buffer_.reserve(BufferBytes);
}

TargetFile::~TargetFile()
{
    WriteBuffered();
}

bool TargetFile::WriteBuffered()
{
    if (!failed_ && !buffer_.empty())
        failed_ = !handle_.Write(buffer_);
    buffer_.clear();
    return !failed_;
}

bool TargetFile::Append(std::string_view bytes)
{
    if (failed_)
        return false;
    buffer_.append(bytes);
    return buffer_.size() < BufferBytes || WriteBuffered();
}

bool TargetFile::Finish()
{
    bool written = WriteBuffered();
    bool closed = !handle_.IsOpen() || handle_.Close();
    return opened_ && written && closed;
}

bool TargetFile::Empty()
{
    Finish();
    buffer_.clear();
    return FileHandle(file_, FileHandle::Access::WritingAnew).Close();
}
