#pragma once

#include "e2e/SampleSource.h"

#include <filesystem>
#include <string>

// What the end-to-end runs expect of a till once a run of the sample source is over, the
// same on every system the tills run (each failure a GoogleTest failure of the running test).
class TillOutcomes {
public:
    // The till's program and system folders, and the folder of its marks ("registered",
    // "started").
    struct Folders {
        std::filesystem::path program;
        std::filesystem::path system;
        std::filesystem::path marks;
        // The separator the till's system writes into the updater's texts: "/" or "\".
        std::string separator;
    };
    // The sample component before and after the third update, as the till's system runs it.
    struct Components {
        std::filesystem::path old;
        std::filesystem::path updated;
    };
    TillOutcomes(Folders till, const SampleSource& source, Components components)
        : till_(std::move(till)), source_(source), components_(std::move(components))
    {
    }

    // The three updates installed and recorded by one run: every file as the last update
    // that holds it published it, the history, the rollback copies of the third update, the
    // component registered once and the new point-of-sale program started.
    void ExpectTheThreeUpdatesInstalled() const;
    // Two starts with nothing offered: the point-of-sale program started once, nothing kept.
    void ExpectNothingInstalledAndOneStart() const;
    // -reupdate put the last update's files back; the lists are the ones before.
    void ExpectTheLastUpdateInstalledAgain(const std::string& list, const std::string& history) const;
    // -rollback put back what the last update replaced and took it off both lists.
    void ExpectTheLastUpdateRolledBack(const std::string& list, const std::string& history) const;
    // The third package was refused: the first two recorded, nothing of the third in place.
    void ExpectTheThirdUpdateRefused() const;

    std::string Program(const std::string& name) const;
    std::string Published(const std::string& name) const;
    std::string Mark(const std::string& name) const;

private:
    Folders till_;
    const SampleSource& source_;
    Components components_;
};
