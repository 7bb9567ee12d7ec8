#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where a program's output and errors go; empty: nowhere.
struct HostOutput {
    std::filesystem::path output{};
    std::filesystem::path errors{};
};

// Runs a program of the machine the tests run on, from an argument vector (looked up in
// PATH), and waits for it at most the limit: on Linux itself; for a test program under Wine,
// a program of the Linux host, through the runner of tests/support/test_services.py, to
// which the program's Windows paths name the same files. The exit code, or nothing when the
// program did not start or overran.
std::optional<int> RunHostProgram(const std::vector<std::string>& arguments, const HostOutput& where,
                                  std::chrono::seconds limit);
