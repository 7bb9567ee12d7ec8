#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

// A plain file opened by its name and then used through its handle only. A link at that
// name is not followed, so another user of a shared folder who puts one there cannot have
// this process read or write another file; anything but a plain file is refused. The handle
// is not passed on to the programs this process starts.
class FileHandle {
public:
    enum class Access {
        Reading,
        WritingAnew, // made empty, or made when missing
        Appending,   // written at its end, made when missing
    };

    FileHandle() = default;
    FileHandle(const std::filesystem::path& file, Access access);
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool IsOpen() const { return handle_ >= 0; }

    // The size of the file now; -1 when it cannot be told.
    std::int64_t Size() const;

    // Exactly length bytes from the offset; false when not all of them could be read.
    bool ReadAt(std::int64_t offset, char* into, std::size_t length) const;

    // False when not every byte was written.
    bool Write(std::string_view bytes);

    // False when the file was not open or the system reported a failure on closing it.
    bool Close();

private:
    // The system's file descriptor, or on Windows its handle; negative when there is none
    // (-1, which is INVALID_HANDLE_VALUE there).
    std::intptr_t handle_ = -1;
};
