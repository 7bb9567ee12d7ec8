#include "update/install/MemberName.h"

#include "platform/PathText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool HasParentElement(const std::string& name)
{
    size_t start = 0;
    while (true) {
        size_t end = name.find_first_of(PathSeparators, start);
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

bool HasDriveLetter(const std::string& name)
{
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

bool FoldersStayInside(const std::string& folder, const std::string& parent)
{
    std::error_code error;
    fs::path base = fs::canonical(PathOfText(folder), error);
    if (error)
        return false;
    fs::path target = fs::weakly_canonical(base / PathOfText(parent), error);
    if (error)
        return false;
    fs::path relative = target.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

std::string MemberNameFromArchive(std::string stored)
{
    std::replace_if(stored.begin(), stored.end(), [](char c) { return c == '/' || c == '\\'; }, TextPathSeparator);
    return stored;
}

std::string FileNameOf(const std::string& name)
{
    size_t slash = name.find_last_of(PathSeparators);
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string ParentFolderOf(const std::string& name)
{
    size_t slash = name.find_last_of(PathSeparators);
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

bool StaysInFolder(const std::string& folder, const std::string& name)
{
    std::string file = FileNameOf(name);
    if (file.empty() || file == "." || name.find('\0') != std::string::npos || (!name.empty() && PathSeparators.find(name.front()) != std::string_view::npos) ||
        HasDriveLetter(name) || HasParentElement(name))
        return false;
    std::string parent = ParentFolderOf(name);
    return parent.empty() || FoldersStayInside(folder, parent);
}
