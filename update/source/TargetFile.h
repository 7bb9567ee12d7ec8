#pragma once

#include "platform/FileHandle.h"

#include <filesystem>
#include <string>
#include <string_view>

// The file a download writes its body into. It is made empty at once, so that a download
// that fails before its first byte leaves an empty file, and it is emptied again when the
// download fails later: a half body never stays behind. Opened to append, it is what is kept
// of a package download that ended early, and it keeps what it holds.
class TargetFile {
public:
    enum class Opening { Anew, Appending };

    explicit TargetFile(std::filesystem::path file, Opening opening = Opening::Anew);

    // False when the file could not be created.
    bool Opened() const { return opened_; }

    ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // False once any write has failed.
    bool Append(std::string_view bytes);

    // Writes out what is buffered and closes the file; false when any write failed.
    bool Finish();

    // Leaves the file empty; false when not even that could be done.
    bool Empty();

    const std::filesystem::path& Path() const { return file_; }

private:
    // Writes out what is buffered; false once any write has failed.
    bool WriteBuffered();

    std::filesystem::path file_;
    FileHandle handle_;
    // Pieces are small; the file is written in large blocks all the same.
    std::string buffer_;
    bool opened_ = false;
    bool failed_ = false;
};
