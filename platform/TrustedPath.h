#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Whether no one but the users a program trusts can change what a path names, as a program
// needs before it loads a file or renames or deletes one that a store of actions names.

// Whether this process has the superuser's rights, for which the strictest trust is needed.
bool RunsAsSuperuser();

struct PathTrust {
    bool trusted = false;
    // When not trusted, the component and why: "/srv/drop belongs to user 1000".
    std::string reason;
};

// For a program with the superuser's rights: no one but the superuser and this user can
// change what the path names. Every component from "/" down must belong to one of them and
// be writable by neither its group nor others. A folder above the last component may be
// writable by others when it has the sticky bit (as /tmp has): others can add entries there
// but not rename or delete the ones below, which belong to us. A symbolic link anywhere is
// refused, so that where the path leads is the path as written. Components that do not
// exist yet are judged by the nearest folder that does, which others must not be able to
// write into at all.
PathTrust TrustOfPath(const std::filesystem::path& path);

// For a program with no more rights than its group's: no one outside this process's group
// can change what the path names. Every component from "/" down must belong to the
// superuser, this user or a member of this process's group, and may be writable by that
// group but not by others (the sticky folder above is fine, as above). A symbolic link is
// followed only when it leads into one of the given folders, and where it leads is judged
// in the same way.
PathTrust TrustOfPathForGroup(const std::filesystem::path& path, const std::vector<std::filesystem::path>& linkFolders);
