#pragma once

#include "update/install/ZipExtractionClass.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Records everything a reader reports, and what each installed member's "_temp" file held
// when it was handed over.
class RecordingListener : public ZipListener {
public:
    void Progress(int32_t Percent, bool& Cancel) override
    {
        percents.push_back(Percent);
        Cancel = cancelAfter > 0 && static_cast<int>(percents.size()) == cancelAfter;
    }
    void status(const std::string& Text) override { statuses.push_back(Text); }
    void ZipError(int32_t number, const std::string& Description) override { errors.emplace_back(number, Description); }
    void MemberListed(const std::string& name) override { listed.push_back(name); }

    int cancelAfter = 0;
    std::vector<int32_t> percents;
    std::vector<std::string> statuses;
    std::vector<std::pair<int32_t, std::string>> errors;
    std::vector<std::string> listed;
};

// A reader that installs into program/ of a fresh folder, recording each member.
class ExtractionTest : public testing::Test {
protected:
    ExtractionTest()
        : reader(listener, [this](const std::string& FolderPath, const std::string& name, ZipExtractionClass&) {
              EXPECT_EQ(FolderPath, program);
              installed[name] = folder.Read(std::filesystem::path("program") / (name + "_temp"));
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
    ZipExtractionClass reader;
};
