#pragma once

#include "install/InstallFixture.h"

#include "update/install/RollbackStore.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline const std::string RollbackTitle = "Revenire la versiunea anterioara";

class RollbackTest : public InstallFixture {
protected:
    void SetUp() override
    {
        std::ofstream(program / "localupdate.dat", std::ios::binary) << "0|0|0|0|0|0\r\n";
        std::ofstream(program / "Ventaro.exe", std::ios::binary) << "till 1";
        std::ofstream(program / "a.txt", std::ios::binary) << "a1";
    }

    // Installs the update numbered by the list's count, whose files replace the old ones.
    void InstallNewest(const std::string& package, int records, const std::vector<PackageMember>& members)
    {
        std::vector<Published> updates;
        for (int i = 1; i < records; ++i)
            updates.push_back({std::to_string(i) + "|d|Sters|x|y", {}});
        updates.push_back({std::to_string(records) + "|d|" + package + "|x|y", members});
        Publish(updates);
        view = RecordingView();
        ASSERT_FALSE(Start());
        ASSERT_TRUE(PressUpdate());
    }

    std::vector<std::string> IndexLines(const std::filesystem::path& root) const
    {
        std::vector<std::string> lines;
        std::string index = Read(RollbackIndexFile(root));
        for (size_t at; (at = index.find("\r\n")) != std::string::npos; index.erase(0, at + 2))
            lines.push_back(index.substr(0, at));
        return lines;
    }

    std::optional<ProcessStopped> RollBack(std::deque<MessageAnswer> answers)
    {
        view = RecordingView();
        processes.killed.clear();
        processes.started.clear();
        view.answers = std::move(answers);
        return Start("-rollback");
    }
};

// A file the rollback could not put back, made so before it starts; and, when given, the
// store for the boot the rollback works with, which lasts as long as what it returns.
struct PutBackFault {
    const char* name;
    std::function<void(const std::filesystem::path& program)> damage;
    std::function<std::shared_ptr<void>(const std::filesystem::path& root)> bootStore = nullptr;
};

class PutBackFaults : public RollbackTest, public ::testing::WithParamInterface<PutBackFault> {};
