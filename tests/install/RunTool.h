#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ToolRun {
    int exitStatus = -1; // -1 when the tool could not be started or did not end by itself
    long peakKilobytes = 0;
};

// Runs a tool from an argument vector, in folder, with no input. Its standard output is a pipe,
// as for a tool writing to another program; it is copied to output when one is given. The
// tool is killed when it stays silent, or runs on, for 30 seconds.
ToolRun RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                const std::optional<std::filesystem::path>& output = std::nullopt);
