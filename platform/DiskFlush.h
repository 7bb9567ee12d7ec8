#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Puts the files on the disk, their bytes and their names in their folders, so that a power
// cut after it returns loses none of them. Files on one file system are flushed together:
// one flush of the file system serves them all. Nothing when it is done, else the system's
// reason after the file it was flushing ("/opt/ventaro/Ventaro.exe: Input/output error").
std::optional<std::string> FlushToDisk(const std::vector<std::filesystem::path>& files);
