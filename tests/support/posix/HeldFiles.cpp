#include "support/HeldFiles.h"

#include "platform/FileInUse.h"

#include <set>

namespace {

std::filesystem::path HoldKey(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return (error ? file : absolute).lexically_normal();
}

class HeldNames : public FileUse {
public:
    bool InUse(const std::filesystem::path& file) override { return names.contains(HoldKey(file)); }

    std::set<std::filesystem::path> names;
};

HeldNames& Held()
{
    static HeldNames held;
    return held;
}

} // namespace

void HoldFileInUse(const std::filesystem::path& file)
{
    Held().names.insert(HoldKey(file));
    SetFileUse(&Held());
}

void ReleaseHeldFiles()
{
    SetFileUse(nullptr);
    Held().names.clear();
}
