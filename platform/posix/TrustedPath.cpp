#include "platform/TrustedPath.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace {

namespace fs = std::filesystem;

struct Component {
    fs::path path;
    struct stat status;
};

// Who, besides the superuser and this user, may change what is trusted.
struct Trusted {
    bool group = false; // the members of this process's group
    std::vector<fs::path> linkFolders;
};

// Calls the reentrant look-up with a buffer large enough; false when there is no entry.
template <typename Entry, typename LookUp>
bool Find(Entry& entry, std::vector<char>& buffer, LookUp lookUp)
{
    Entry* found = nullptr;
    for (buffer.resize(16384);; buffer.resize(buffer.size() * 2)) {
        int error = lookUp(&entry, buffer.data(), buffer.size(), &found);
        if (error != ERANGE)
            return error == 0 && found;
    }
}

// Whether the user's first group is the group, or the group names the user among its members.
bool IsOfGroup(uid_t user, gid_t group)
{
    passwd account {};
    std::vector<char> accountBuffer;
    if (!Find(account, accountBuffer, [user](passwd* entry, char* buffer, size_t size, passwd** found) {
            return getpwuid_r(user, entry, buffer, size, found);
        }))
        return false;
    if (account.pw_gid == group)
        return true;
    struct group members {};
    std::vector<char> groupBuffer;
    if (!Find(members, groupBuffer, [group](struct group* entry, char* buffer, size_t size, struct group** found) {
            return getgrgid_r(group, entry, buffer, size, found);
        }))
        return false;
    for (char** member = members.gr_mem; *member; ++member)
        if (std::strcmp(*member, account.pw_name) == 0)
            return true;
    return false;
}

// Why others may change the component; empty when they may not. Only the last one must be
// closed to others entirely: a sticky folder above still keeps our entries ours.
std::string Distrust(const Component& component, bool last, const Trusted& trusted)
{
    const mode_t mode = component.status.st_mode;
    const uid_t owner = component.status.st_uid;
    const gid_t group = getegid();
    if (S_ISLNK(mode) && !trusted.group)
        return component.path.string() + " is a symbolic link";
    if (owner != 0 && owner != geteuid() && !(trusted.group && IsOfGroup(owner, group)))
        return component.path.string() + " belongs to user " + std::to_string(owner)
            + (trusted.group ? ", who is not of group " + std::to_string(group) : "");
    // A link's own mode means nothing: its folder says who may change it.
    if (S_ISLNK(mode))
        return "";
    const bool sticky = S_ISDIR(mode) && (mode & S_ISVTX);
    const bool groupIsOurs = trusted.group && component.status.st_gid == group;
    if ((mode & (groupIsOurs ? S_IWOTH : S_IWGRP | S_IWOTH)) && (last || !sticky))
        return component.path.string()
            + (trusted.group ? " can be written by users outside group " + std::to_string(group)
                             : " can be written by users other than its owner");
    return "";
}

// Why a link may not be followed: where it leads lies in none of the folders.
std::string Escape(const fs::path& link, const std::vector<fs::path>& folders)
{
    std::error_code error;
    fs::path target = fs::canonical(link, error);
    if (error)
        return link.string() + " is a symbolic link that cannot be followed";
    for (const fs::path& folder : folders) {
        fs::path inside = target.lexically_relative(fs::weakly_canonical(folder, error));
        if (!error && !inside.empty() && *inside.begin() != "..")
            return "";
    }
    std::string list;
    for (const fs::path& folder : folders)
        list += (list.empty() ? "" : ", ") + folder.string();
    return link.string() + " is a symbolic link to " + target.string() + ", outside "
        + (list.empty() ? "the folders it may lead into" : list);
}

PathTrust Judge(const fs::path& path, const Trusted& trusted)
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
    bool linked = false;
    for (size_t i = 0; i < chain.size(); ++i) {
        std::string reason = Distrust(chain[i], i + 1 == chain.size(), trusted);
        if (reason.empty() && S_ISLNK(chain[i].status.st_mode)) {
            reason = Escape(chain[i].path, trusted.linkFolders);
            linked = true;
        }
        if (!reason.empty())
            return {false, reason};
    }
    if (!linked)
        return {true, ""};
    // Where the links lead is judged as a path of its own, which holds no more of them.
    fs::path resolved = fs::weakly_canonical(absolute, error);
    if (error)
        return {false, absolute.string() + " cannot be followed: " + error.message()};
    return Judge(resolved, {trusted.group, {}});
}

} // namespace

PathTrust TrustOfPath(const fs::path& path)
{
    return Judge(path, {});
}

PathTrust TrustOfPathForGroup(const fs::path& path, const std::vector<fs::path>& linkFolders)
{
    return Judge(path, {true, linkFolders});
}

bool RunsAsSuperuser()
{
    return geteuid() == 0;
}
