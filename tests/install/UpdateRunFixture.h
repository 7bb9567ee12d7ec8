#pragma once

#include "install/InstallFixture.h"

#include "support/OrdinaryUser.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

inline const MessageBoxText ExtractionError = {"Eroare", MessageIcon::Error, MessageButtons::Ok, "Eroare extractare !"};
inline const MessageBoxText CompleteBox = {"Ventaro Update", MessageIcon::Information, MessageButtons::Ok, "Update complet !"};
inline const MessageBoxText RestartQuestion = {
    "Ventaro Update", MessageIcon::Question, MessageButtons::YesNo,
    "Pentru finalizarea actualizarii este necesara restartarea sistemului !\r\nRestartati?"};

// A till with update 6 installed and its point-of-sale program in place.
class UpdateRunTest : public InstallFixture {
protected:
    void SetUp() override
    {
        std::ofstream(program / "localupdate.dat", std::ios::binary) << "6|d|6-Old.upd|x|y\r\n";
        std::ofstream(program / "Ventaro.exe", std::ios::binary) << "till";
    }

    // Update 6 matches the line SetUp writes, so 7 and 8 are the pending ones. Both carry
    // sub/b.txt, which shows the order they were installed in.
    static std::vector<Published> TwoUpdates()
    {
        return {{"6|d|6-Old.upd|x|y", {}},
                {"7|d|7-Fixes.upd|Fix^ bonuri|http://info/7", {{"Ventaro.exe", "till 7", 0755}, {"a.txt", "a7"}, {"sub/b.txt", "b7"}}},
                {"8|d|8-More.upd|More|", {{"c.txt", "c8"}, {"sub/b.txt", "b8"}, {"d.txt", "d8"}}}};
    }

    // Update 7 as the newest of seven published updates (the list's count), so that it keeps
    // rollback copies; 1 to 5 are withdrawn and 6 is installed.
    static std::vector<Published> NewestUpdate(const std::vector<PackageMember>& members)
    {
        std::vector<Published> updates;
        for (int i = 1; i <= 5; ++i)
            updates.push_back({std::to_string(i) + "|d|Sters|x|y", {}});
        updates.push_back({"6|d|6-Old.upd|x|y", {}});
        updates.push_back({"7|d|7-Fixes.upd|x|y", members});
        return updates;
    }

    // The click of Update by the unprivileged user when the superuser runs the test, the
    // till's folders handed over to it first.
    std::optional<ProcessStopped> PressUpdateAsOrdinaryUser()
    {
        OrdinaryUser::HandOver(root.Path());
        OrdinaryUser user;
        EXPECT_TRUE(user.Ready());
        return PressUpdate();
    }

    bool Shown(const MessageBoxText& message) const
    {
        return std::find(view.messages.begin(), view.messages.end(), message) != view.messages.end();
    }

    std::vector<std::string> HistoryLinesWritten() const
    {
        std::vector<std::string> lines;
        std::string history = Read(program / "localupdate.log");
        // Cuts at each CR LF; text after the last one is not returned.
        for (size_t at = 0; (at = history.find("\r\n")) != std::string::npos;) {
            lines.push_back(history.substr(0, at));
            history.erase(0, at + 2);
        }
        return lines;
    }
};


// A file the run's recording cannot write, made so before the click of Update and mended
// before the next start.
struct RecordingFault {
    const char* name;
    const char* file;
    bool installs;
    std::function<void(const std::filesystem::path& program)> damage;
    std::function<void(const std::filesystem::path& program)> repair;
};

class RecordingFaults : public UpdateRunTest, public ::testing::WithParamInterface<RecordingFault> {};
