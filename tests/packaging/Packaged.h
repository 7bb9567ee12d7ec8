#pragma once

// The Debian package as a shop installs it: built once per run of the test program as
// packagers build it, unpacked into a scratch root whose maintainer scripts are run there.
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

struct BuiltPackage {
    std::filesystem::path deb;
    std::string failure;
};

// Built at the first call.
const BuiltPackage& Package();

CapturedRun RunIn(const TempFolder& work, const std::vector<std::string>& command, const std::vector<std::string>& variables = {},
                  std::chrono::seconds limit = std::chrono::seconds(120));

// The permission bits, set-id and sticky bits included; 0 when the file cannot be looked at.
unsigned ModeOf(const std::filesystem::path& path);

class Packaged : public testing::Test {
protected:
    void SetUp() override;

    // Runs a maintainer script on the scratch root, with the administration commands faked.
    CapturedRun Maintain(const std::string& script, const std::vector<std::string>& arguments);

    TempFolder work;
    std::filesystem::path root = work / "root";
    std::filesystem::path control = work / "control";
    std::filesystem::path programFolder = root / "opt/ventaro";
};

// The package installed: its postinst has configured the scratch root.
class Installed : public Packaged {
protected:
    void SetUp() override;
};
