#pragma once

#include "install/InstallFixture.h"

#include <deque>
#include <string>
#include <vector>

// An updater with update 0 installed that installs one update through the installation
// rules, its debug list shown.
class InstallationRulesTest : public InstallFixture {
protected:
    void SetUp() override
    {
        std::ofstream(program / "localupdate.dat", std::ios::binary) << "0|0|0|0|0|0\r\n";
        ShowDebugList();
    }

    // Installs one update whose package holds the members, answering the questions given.
    void InstallPackage(const std::vector<PackageMember>& members, std::deque<MessageAnswer> answers = {})
    {
        Publish({{"1|d|1-Fixes.upd|x|y", members}});
        view.answers = std::move(answers);
        ASSERT_FALSE(Start());
        ASSERT_TRUE(PressUpdate());
    }

    std::vector<std::string> InstallationLines() const
    {
        std::vector<std::string> lines = DebugLines();
        std::erase_if(lines, [](const std::string& line) {
            return line.starts_with("   --> ") || line == "Actualizari nesemnate";
        });
        return lines;
    }
};
