/*
 * Walks a folder tree and sorts what it finds into package members, refusals and warnings.
 * Problems are collected as text instead of ending the walk, so one call reports them together;
 * only an error of the file system stops it early.
 */
#include "tools/mkupdatesource/PackageFolder.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace {

// True for names such as "C:x". The cast matters because isalpha is undefined for negative char
// values, which bytes above 127 can be.
bool StartsWithDriveLetter(const std::string& name)
{
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

} // namespace

PackageFiles ListPackageFiles(const fs::path& folder)
{
    PackageFiles listed;
    bool anyToInstall = false;
    std::error_code error;
    fs::recursive_directory_iterator entries(folder, error), end;
    for (; !error && entries != end; entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::string name = entry.path().lexically_relative(folder).generic_string();
        // Looks at the entry itself without following a link, so a link to a folder or file
        // reaches the symbolic link test below.
        fs::file_status status = entry.symlink_status(error);
        if (error)
            break;
        if (fs::is_directory(status))
            continue;
        if (fs::is_symlink(status)) {
            listed.refusals.push_back(name + " is a symbolic link: a package carries plain files only");
        } else if (!fs::is_regular_file(status)) {
            listed.refusals.push_back(name + " is not a plain file");
        } else if (name.find('\\') != std::string::npos) {
            listed.refusals.push_back(name + " holds \"\\\", which the updater takes for a folder separator");
        } else if (StartsWithDriveLetter(name)) {
            listed.refusals.push_back(name + " starts like a drive letter, so the updater would not install it");
        } else if (entry.file_size(error) >= MaxArchiveSize) {
            listed.refusals.push_back(name + " is 2 GiB or larger, more than a package holds");
        } else {
            // An empty file still becomes a member, but does not count as something to install.
            if (entry.file_size(error) == 0)
                listed.warnings.push_back(name + " is empty: the updater installs no empty file");
            else
                anyToInstall = true;
            listed.files.push_back({name, entry.path(), static_cast<unsigned>(status.permissions()) & 0777u});
        }
    }
    if (error)
        listed.refusals.push_back("the folder " + folder.string() + " cannot be read: " + error.message());
    if (listed.files.size() > MaxPackageMembers)
        listed.refusals.push_back("holds more than " + std::to_string(MaxPackageMembers) + " files, more than the updater reads");
    // Said only when nothing else was refused, since another refusal may already explain why no
    // file is left.
    if (listed.refusals.empty() && !anyToInstall)
        listed.refusals.push_back("the folder " + folder.string() + " holds no file to install");
    // Directory iteration has no fixed order; sorting makes the member order depend on the names
    // alone.
    std::sort(listed.files.begin(), listed.files.end(),
              [](const PackageFile& a, const PackageFile& b) { return a.name < b.name; });
    return listed;
}
