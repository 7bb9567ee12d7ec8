#pragma once

#include <filesystem>
#include <string_view>

// A file of its own in the system's temporary folder, named with the prefix and six
// characters chosen at random, readable by its owner only, holding the bytes while this
// lives; it is removed afterwards. The folder is $TMPDIR, else /tmp; on Windows the user's
// own (GetTempPath: %TMP%, else %TEMP%, else the profile), which others cannot read.
class TemporaryFile {
public:
    TemporaryFile(std::string_view prefix, std::string_view bytes);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Empty when no file could be made or written, the temporary folder missing for one.
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
