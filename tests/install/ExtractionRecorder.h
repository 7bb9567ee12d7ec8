#pragma once

#include "RecordingListener.h"

#include "update/install/ZipExtractionClass.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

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

    bool Completed() const
    {
        return !listener.statuses.empty() && listener.statuses.back() == "Extraction Complete";
    }

    TempFolder folder;
    std::string program = (folder / "program").string();
    RecordingListener listener;
    std::map<std::string, std::string> installed;
    std::map<std::string, std::optional<unsigned>> modes;
    ZipExtractionClass reader;
};
