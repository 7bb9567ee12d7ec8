#include "platform/FileOps.h"

// The forms without a reason, on every system; the operations themselves are in posix/ and
// win32/.

bool MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code ignored;
    return MoveFileOver(from, to, ignored);
}

bool DeleteFile(const std::filesystem::path& file)
{
    std::error_code ignored;
    return DeleteFile(file, ignored);
}
