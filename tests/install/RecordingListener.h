#pragma once

#include "update/install/ZipListener.h"

#include <string>
#include <utility>
#include <vector>

// Records everything a reader reports.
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
    void ExtractionStarted() override { steps += "started "; }
    void EntryStarted() override { steps += "entry "; }
    void ExtractionEnded() override { steps += "ended"; }

    int cancelAfter = 0;
    std::vector<int32_t> percents;
    std::vector<std::string> statuses;
    std::vector<std::pair<int32_t, std::string>> errors;
    std::vector<std::string> listed;
    std::string steps;
};
