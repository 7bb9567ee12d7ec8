/*
 * Sets up a till that has update 6 recorded, supplies a source list with two newer updates, and
 * splits the written history into lines for the tests to compare.
 */
#pragma once

#include "install/InstallFixture.h"

#include <filesystem>
#include <string>
#include <vector>

inline const MessageBoxText ExtractionError = {"Eroare", MessageIcon::Error, MessageButtons::Ok, "Eroare extractare !"};
inline const MessageBoxText CompleteBox = {"Ventaro Update", MessageIcon::Information, MessageButtons::Ok, "Update complet !"};

// A till with update 6 installed and its point-of-sale program in place.
class UpdateRunTest : public InstallFixture {
protected:
    void SetUp() override
    {
        std::ofstream(program / "localupdate.dat", std::ios::binary) << "6|d|6-Old.upd|x|y\r\n";
        std::ofstream(program / "Ventaro.exe") << "till";
    }

    // Update 6 matches the line SetUp writes, so 7 and 8 are the pending ones. Both carry
    // sub/b.txt, which shows the order they were installed in.
    static std::vector<Published> TwoUpdates()
    {
        return {{"6|d|6-Old.upd|x|y", {}},
                {"7|d|7-Fixes.upd|Fix^ bonuri|http://info/7", {{"Ventaro.exe", "till 7", 0755}, {"a.txt", "a7"}, {"sub/b.txt", "b7"}}},
                {"8|d|8-More.upd|More|", {{"c.txt", "c8"}, {"sub/b.txt", "b8"}, {"d.txt", "d8"}}}};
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

