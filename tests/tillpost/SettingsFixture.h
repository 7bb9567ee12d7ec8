#pragma once

#include "DialogSettings.h"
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

    std::vector<std::string> Saved() const { return DialogSettings(Ini()); }

    std::filesystem::path Ini() const { return folder / "tillpost.ini"; }

    TempFolder folder;
    RecordingDisplay display;
    Printer printer{SenderSettings(Ini()), display};
    SenderSession session{printer, 9600, false, {}};
};
