#pragma once

#include "update/install/Installation.h"

#include <filesystem>

// Extracts a package from the program folder through the installation rules, with the main
// window following the reader as the update run has it: the package's line in the debug list,
// the status line per member, the member list of the history, and the progress when shown.
// A package counts as extracted only once the files it installed are on the disk.
PackageExtraction ExtractPackage(Installation& installation, const std::filesystem::path& package, bool showProgress);
