#pragma once

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <filesystem>

// The test program (TEST_PROGRAM) copied into the folder under the name and started to
// sleep for half a minute, as a program of that name would run.
inline ChildProcess StartSleepingCopy(const TempFolder& folder, const std::filesystem::path& name)
{
    std::filesystem::path copy = folder / name;
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(TEST_PROGRAM, copy, std::filesystem::copy_options::overwrite_existing);
    return ChildProcess({copy.string(), "sleep", "30000"});
}
