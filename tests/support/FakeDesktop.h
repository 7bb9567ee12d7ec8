#pragma once

#include "support/TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A desktop whose dialog tool is the fake one built beside the tests: while it lives,
// DISPLAY is set, PATH finds only the fake tool and every dialog is recorded.
class FakeDesktop {
public:
    FakeDesktop() : log_(folder_ / "dialogs.log")
    {
        Keep("PATH");
        Keep("DISPLAY");
        Keep("WAYLAND_DISPLAY");
        Keep("FAKE_DIALOG_LOG");
        setenv("PATH", FAKE_DIALOG_FOLDER, 1);
        setenv("DISPLAY", ":77", 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("FAKE_DIALOG_LOG", log_.c_str(), 1);
    }
    ~FakeDesktop()
    {
        for (auto& [name, value] : kept_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    // The arguments of every dialog shown so far.
    std::string Dialogs() const { return folder_.Read("dialogs.log"); }

private:
    void Keep(const std::string& name)
    {
        const char* value = std::getenv(name.c_str());
        kept_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    TempFolder folder_;
    std::filesystem::path log_;
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};
