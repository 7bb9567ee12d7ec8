#include "platform/TrustedPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Component {
    fs::path path;
    struct stat status;
};

// Why others may change the component; empty when they may not. Only the last one must be
// closed to others entirely: a sticky folder above still keeps our entries ours.
std::string Distrust(const Component& component, bool last)
{
    const mode_t mode = component.status.st_mode;
    if (S_ISLNK(mode))
        return component.path.string() + " is a symbolic link";
    const uid_t owner = component.status.st_uid;
    if (owner != 0 && owner != geteuid())
        return component.path.string() + " belongs to user " + std::to_string(owner);
    const bool sticky = S_ISDIR(mode) && (mode & S_ISVTX);
    if ((mode & (S_IWGRP | S_IWOTH)) && (last || !sticky))
        return component.path.string() + " can be written by users other than its owner";
    return "";
}

} // namespace

PathTrust TrustOfPath(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error || path.empty())
        return {false, "\"" + path.string() + "\" is no path"};
    // The components that exist, from "/" down to the first one missing.
    std::vector<Component> chain;
    fs::path walked;
    for (const fs::path& part : absolute) {
        if (part.empty())
            continue; // after a trailing separator
        walked /= part;
        Component component{walked, {}};
        if (lstat(walked.c_str(), &component.status) != 0) {
            if (errno == ENOENT)
                break;
            return {false, walked.string() + " cannot be examined: " + std::generic_category().message(errno)};
        }
        chain.push_back(component);
    }
    for (size_t i = 0; i < chain.size(); ++i)
        if (std::string reason = Distrust(chain[i], i + 1 == chain.size()); !reason.empty())
            return {false, reason};
    return {true, ""};
}

bool RunsAsSuperuser()
{
    return geteuid() == 0;
}
