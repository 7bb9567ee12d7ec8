#pragma once

#include "e2e/TillContents.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

// A till's folders for one test: the program folder with its own copy of update.exe, "App.ini"
// naming the source, the point-of-sale stand-in "Ventaro.exe" and the old files the sample
// updates replace; the system folder with the old component; a registry store of its own.
// When the test failed they are kept, and their place is printed.
class Till {
public:
    // The folders go below the given folder, or into a new one of their own.
    explicit Till(const std::string& updateSource, const std::filesystem::path& within = {});
    ~Till();
    Till(const Till&) = delete;
    Till& operator=(const Till&) = delete;

    // "App.ini": the source, then any further lines of section "Update".
    void WriteSettings(const std::string& updateSource, const std::string& moreUpdateSettings = "") const;

    // The environment of the programs run for this till: its system folder and registry store,
    // a restart that does nothing, and where the components and the point-of-sale program
    // note that they ran (Marks()).
    std::vector<std::string> Variables() const;

    TillContents Contents() const;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Program() const { return root_ / "program"; }
    std::filesystem::path System() const { return root_ / "system"; }
    std::filesystem::path Registry() const { return root_ / "registry"; }
    // "registered": a line for each registration of a component; "started": one for each
    // start of the point-of-sale program, with its process id.
    std::filesystem::path Marks(const std::string& name) const { return root_ / "marks" / name; }
    std::string Read(const std::filesystem::path& file) const;

private:
    std::unique_ptr<TempFolder> own_;
    std::filesystem::path root_;
};

// The point-of-sale program of the tests at that version: notes its start, and stays as long
// as asked.
std::string PointOfSaleStandIn(int version);
