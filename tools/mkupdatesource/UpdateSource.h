#pragma once

#include "tools/mkupdatesource/SourceDescription.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// An update source as a shop serves it: ROOT/CheckInternet.txt, the probe a till fetches
// from the server root, and the source itself in ROOT/VentaroUpdate: "index.dat", the
// packages, and, when the description has an updater, "update_new.zip" and "updatever.dat".
// Served from ROOT, the source's address is http://HOST/VentaroUpdate; as a folder source
// it is ROOT/VentaroUpdate.

inline constexpr std::string_view SourceFolderName = "VentaroUpdate";
inline constexpr std::string_view ProbeFileName = "CheckInternet.txt";

// Adds to the description's refusals and warnings what its package folders hold that the
// updater cannot install, each on the line of its folder.
void CheckPackageFolders(ReadDescription& read);

struct Published {
    std::vector<std::filesystem::path> written; // in the order they were written
    std::vector<std::string> errors;
};

// Writes the source of a checked description. Each file replaces the one before it whole;
// the packages and the updater's archive come before the files that name them, so a till
// that reads the source meanwhile finds either the old list or everything the new one
// names. With a signing key every file gets its signature beside it; without one, a
// signature left beside a file by an earlier run, which the new file would not match, is
// deleted.
Published PublishUpdateSource(const SourceDescription& description, const std::filesystem::path& root,
                              const std::filesystem::path& signingKey);
