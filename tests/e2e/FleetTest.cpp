// A fleet of tills updated at once from one nginx on loopback, each program folder by its own
// update.exe under one X display; every till must end as a clean install of the same updates.
// The wall time and the server's request count are printed.

#include "e2e/EndToEnd.h"

#include <chrono>
#include <iostream>
#include <map>

namespace fs = std::filesystem;

namespace {

class Fleet : public EndToEnd {
protected:
    void ExpectEveryTillInstalls(size_t count)
    {
        TillContents clean = CleanInstall();
        size_t requestsBefore = nginx->Requests().size();
        TempFolder fleet;
        std::vector<std::unique_ptr<Till>> tills;
        for (size_t i = 0; i < count; ++i)
            tills.push_back(NewTill(fleet / ("till-" + std::to_string(i + 1))));

        auto started = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<RunningUpdater>> updaters;
        for (const auto& till : tills)
            updaters.push_back(std::make_unique<RunningUpdater>(*till, display));
        // Enter on each window in turn.
        for (size_t i = 0; i < count; ++i)
            EXPECT_TRUE(updaters[i]->StartRun()) << "till " << i + 1 << " did not start its run";
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(updaters[i]->RunToTheEnd(180).end.exitCode, 0) << "till " << i + 1 << ": " << updaters[i]->Errors();
        auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);

        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(Differences(clean, tills[i]->Contents()), "") << "till " << i + 1;
        std::vector<std::string> requests = nginx->Requests();
        std::map<std::string, size_t> byAnswer;
        for (size_t i = requestsBefore; i < requests.size(); ++i)
            ++byAnswer[requests[i].substr(requests[i].rfind(' ') + 1)];
        std::cout << count << " tills updated at once in " << wall.count() / 1000.0 << " s; nginx answered "
                  << requests.size() - requestsBefore << " requests (";
        for (const auto& [status, times] : byAnswer)
            std::cout << (status == byAnswer.begin()->first ? "" : ", ") << times << " with " << status;
        std::cout << ")\n";
        // Each till asks once for the probe, the updater's version (none is published), the list
        // and the three packages; it records the list it installed from.
        EXPECT_EQ(requests.size() - requestsBefore, 6 * count);
        if (HasFailure()) {
            fleet.Keep();
            std::cout << "The fleet's folders are kept in " << fleet.Path().string() << "\n";
        }
    }
};

TEST_F(Fleet, TenTillsUpdatedAtOnceAllEndAsACleanInstall)
{
    ExpectEveryTillInstalls(10);
}

class LongFleet : public Fleet {};

TEST_F(LongFleet, FiftyTillsUpdatedAtOnceAllEndAsACleanInstall)
{
    ExpectEveryTillInstalls(50);
}

} // namespace
