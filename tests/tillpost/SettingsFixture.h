#pragma once

#include "RecordingDisplay.h"

#include "support/TempFolder.h"

#include "platform/Profile.h"
#include "tillpost/SenderSession.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// A settings file of its own in a fresh folder, and the program run's printer and session
// on it, as the settings dialog works with them.
class SettingsFixture : public testing::Test {
protected:
    void Write(const std::string& section, const std::string& key, const std::string& value)
    {
        ASSERT_TRUE(WriteProfileString(Ini(), section, key, value));
    }

    // The six settings the dialog writes: show, shownum, caption, oem, speed, file.
    std::vector<std::string> Saved() const
    {
        std::vector<std::string> values;
        for (auto [section, key] : {std::pair{"error", "show"}, {"error", "shownum"}, {"error", "caption"},
                                    {"main", "oem"}, {"main", "speed"}, {"log", "file"}})
            values.push_back(ReadProfileString(Ini(), section, key, "<none>"));
        return values;
    }

    std::filesystem::path Ini() const { return folder / "tillpost.ini"; }

    TempFolder folder;
    RecordingDisplay display;
    Printer printer{SenderSettings(Ini()), display};
    SenderSession session{printer, 9600, false, {}};
};
