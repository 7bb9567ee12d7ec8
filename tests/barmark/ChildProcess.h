#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Runs a third-party program from its argument vector (found on PATH), with its standard
// output and error streams in files, and kills it with everything it started when it
// overruns. The exit code, or nothing when it was killed or could not be started.
std::optional<int> RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& output,
    const std::filesystem::path& errors, std::chrono::seconds timeout = std::chrono::seconds(120));
