#pragma once

#include "platform/BootMoves.h"

#include <string>
#include <vector>

// The pending file operations a replacement left for the boot (ScheduleReplaceAtBoot) is kept
// as: on POSIX the deletion of the target and the move of the source onto it, on Windows the
// one move over the target that the system keeps.
std::vector<PendingFileOperation> KeptReplacement(const std::string& source, const std::string& target);
