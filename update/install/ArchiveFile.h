#pragma once

#include "platform/FileHandle.h"

#include <cstdint>
#include <filesystem>
#include <string>

// An archive open for reading at any offset. Every read is checked against the length of the
// file, so a size or offset taken from a header can never reach past it. Packages lie in a
// folder the till's users share: a link at the archive's name is not followed.
class ArchiveFile {
public:
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    int64_t Size() const { return size_; }

    // Exactly length bytes from offset into out; false, and out empty, when any of them
    // lies outside the file or cannot be read.
    bool ReadAt(int64_t offset, int64_t length, std::string& out);

private:
    FileHandle file_;
    int64_t size_ = 0;
};
