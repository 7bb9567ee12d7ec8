/*
 * Drives one updater process by polling: keys go in through the subclass's Answer, and progress is
 * read from the journal file and from whether the process still runs. InstallOffered chains
 * StartRun and RunToTheEnd, which takes the exit from End.
 */
#include "e2e/DrivenUpdater.h"

#include "e2e/FileBytes.h"

#include "support/Eventually.h"

#include <thread>

namespace fs = std::filesystem;

DrivenUpdater::DrivenUpdater(const std::vector<std::string>& command, ChildSetup setup, const fs::path& programFolder)
    : journal_(programFolder / "updaterun.journal"), errors_(setup.errors), process_(command, setup), pid_(process_.Pid())
{
}

DrivenUpdater::Ending DrivenUpdater::RunToTheEnd(int seconds)
{
    Ending ending;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (process_.Running() && std::chrono::steady_clock::now() < deadline) {
        // With 0 seconds to wait, neither title holds up the other; the sleep below paces the
        // rounds.
        for (const auto& [title, key] : {std::pair {"Ventaro Update", "Escape"}, std::pair {"Eroare", "Return"}}) {
            if (Answer(title, {key}, 0))
                ending.boxes.push_back(title);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ending.end = End(1);
    return ending;
}

bool DrivenUpdater::StartRun(const std::vector<std::string>& keys)
{
    // An ended process counts as begun too, so true does not prove that a journal exists or that
    // the process still runs.
    auto begun = [this] { return fs::exists(journal_) || !process_.Running(); };
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!Answer("Update ORVEX", keys, 60))
            return begun();
        if (Eventually(begun, std::chrono::seconds(3)))
            return true;
    }
    return false;
}

DrivenUpdater::Ending DrivenUpdater::InstallOffered(int seconds)
{
    if (!StartRun())
        return {End(1), {}};
    return RunToTheEnd(seconds);
}

std::string DrivenUpdater::Errors() const
{
    return ReadBytes(errors_);
}
