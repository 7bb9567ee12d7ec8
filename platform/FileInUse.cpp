#include "platform/FileInUse.h"

namespace {

FileUse*& InstalledUse()
{
    static FileUse* use = nullptr;
    return use;
}

} // namespace

void SetFileUse(FileUse* use)
{
    InstalledUse() = use;
}

bool FileInUse(const std::filesystem::path& file)
{
    return InstalledUse() && InstalledUse()->InUse(file);
}
