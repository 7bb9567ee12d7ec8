#pragma once

#include <filesystem>
#include <string>

// Whether no one but the superuser and this user can change what a path names, as a
// program running as the superuser needs before it loads a file or renames or deletes one.
//
// Every component from "/" down must belong to one of them and be writable by neither its
// group nor others. A folder above the last component may be writable by others when it
// has the sticky bit (as /tmp has): others can add entries there but not rename or delete
// the ones below, which belong to us. A symbolic link anywhere is refused, so that where
// the path leads is the path as written. Components that do not exist yet are judged by
// the nearest folder that does, which others must not be able to write into at all.

// Whether this process has the superuser's rights, for which the trust below is needed: any
// other user can do only what it is let do anyway.
bool RunsAsSuperuser();

struct PathTrust {
    bool trusted = false;
    // When not trusted, the component and why: "/srv/drop belongs to user 1000".
    std::string reason;
};

PathTrust TrustOfPath(const std::filesystem::path& path);
