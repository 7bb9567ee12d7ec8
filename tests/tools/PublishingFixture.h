#pragma once

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A work folder with a description "source.txt", the package folders it names, and runs of
// mkupdatesource over it into root/.
class Publishing : public testing::Test {
protected:
    // A file of a package folder, with its mode.
    void PackageFile(const std::filesystem::path& name, const std::string& content, unsigned mode = 0644)
    {
        std::filesystem::path file = work.Write(name, content);
        std::filesystem::permissions(file, std::filesystem::perms(mode));
    }

    CapturedRun Publish(const std::string& description, std::vector<std::string> options = {})
    {
        work.Write("source.txt", description);
        options.insert(options.begin(), MKUPDATESOURCE_PROGRAM);
        options.push_back((work / "source.txt").string());
        options.push_back(root.string());
        return RunCaptured(options, work.Path(), {}, std::chrono::seconds(60));
    }

    // What the program says of a line of the description.
    std::string Said(int line, const std::string& text) const
    {
        return "mkupdatesource: " + (work / "source.txt").string() + ":" + std::to_string(line) + ": " + text + "\n";
    }

    TempFolder work;
    std::filesystem::path root = work / "root";
    std::filesystem::path source = root / "VentaroUpdate";
};
