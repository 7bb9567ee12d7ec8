#pragma once

#include <filesystem>

// Makes a file behave as one another program holds, which the system refuses to delete,
// overwrite or move, until ReleaseHeldFiles: on Linux, which refuses none of these, through
// the stand-in of FileInUse.h (the name is held, whether a file has it yet or not); on
// Windows by opening the file, which must exist, without delete sharing.
void HoldFileInUse(const std::filesystem::path& file);

// Ends every hold.
void ReleaseHeldFiles();
