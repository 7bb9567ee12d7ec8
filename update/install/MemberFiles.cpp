#include "update/install/MemberFiles.h"

#include "platform/PathText.h"
#include "platform/WholeFile.h"

#include <filesystem>

namespace fs = std::filesystem;

bool FileFound(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(PathOfText(path), error);
}

bool FolderFound(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(PathOfText(path), error));
}

bool MakeFolder(const std::string& path)
{
    std::error_code error;
    return fs::create_directory(PathOfText(path), error);
}

void CreateFolderPath(const std::string& base, const std::string& relative)
{
    std::string folder = base;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of(PathSeparators, start);
        if (end == std::string::npos)
            end = relative.size();
        if (end > start) {
            folder += TextPathSeparator;
            folder.append(relative, start, end - start);
            if (!FolderFound(folder))
                MakeFolder(folder);
        }
        start = end + 1;
    }
}

std::optional<std::string> WriteMemberFile(const std::string& path, std::string_view data)
{
    std::error_code error;
    fs::remove(PathOfText(path), error);
    return WriteNewFile(PathOfText(path), data);
}
