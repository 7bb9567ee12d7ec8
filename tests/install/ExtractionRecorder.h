#pragma once

#include "RecordingListener.h"

#include "update/install/ZipExtractionClass.h"

#include "support/SystemText.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A reader that installs into program/ of a fresh folder, recording each member and the mode
// the reader gives it.
class ExtractionTest : public testing::Test {
protected:
    ExtractionTest()
        : reader(listener, [this](const std::string& FolderPath, const std::string& name, ZipExtractionClass& self) {
              EXPECT_EQ(FolderPath, program);
              installed[name] = folder.Read(std::filesystem::path("program") / (name + "_temp"));
              modes[name] = self.CurrentMemberMode();
          })
    {
    }

    bool OpenAndExtract(const std::filesystem::path& archive, bool PreservePath = true)
    {
        return reader.OpenZip(archive.string()) && reader.Extract(program, PreservePath, true);
    }

    // Runs an archiving tool in source/, "ARCHIVE" in its command standing for the archive;
    // its errors go to tool.err. The tool's exit code (nothing when it did not end).
    std::optional<int> RunArchiver(std::vector<std::string> command, const std::filesystem::path& archive,
        bool toPipe = false)
    {
        for (auto& argument : command)
            if (argument == "ARCHIVE")
                argument = archive.string();
        ChildSetup setup{.errors = folder / "tool.err", .folder = folder / "source"};
        if (toPipe) {
            setup.output = archive;
            setup.outputThroughPipe = true;
        }
        return RunProgram(command, setup, std::chrono::seconds(60)).exitCode;
    }

    bool Completed() const
    {
        return !listener.statuses.empty() && listener.statuses.back() == "Extraction Complete";
    }

    TempFolder folder;
    std::string program = TextOf(folder / "program");
    RecordingListener listener;
    std::map<std::string, std::string> installed;
    std::map<std::string, std::optional<unsigned>> modes;
    ZipExtractionClass reader;
};
