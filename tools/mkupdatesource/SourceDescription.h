#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The plain description a shop writes of its update source: an optional "[updater]" section
// (program, version) and one "[update N]" section per record of the list (date, package,
// folder, details, link, revision). Lines hold "key = value"; blank lines and lines starting
// with "#" or ";" are passed over. Paths are relative to the description's folder.

// A value and the line it stands on, so that whatever is wrong with it names that line.
struct DescribedValue {
    std::string text;
    int line = 0;
};

struct DescribedUpdate {
    int line = 0; // of its section header
    std::int64_t number = 0;
    DescribedValue date;
    DescribedValue package;
    DescribedValue details; // as the list writes it: every comma already a "^"
    DescribedValue link;
    DescribedValue revision;
    std::filesystem::path folder; // empty for a withdrawn number
    int folderLine = 0;

    bool Withdrawn() const;
};

struct DescribedUpdater {
    int line = 0;
    std::filesystem::path program;
    std::string version; // from the description, else the program's own file version
};

struct SourceDescription {
    std::optional<DescribedUpdater> updater;
    std::vector<DescribedUpdate> updates;
};

// Something the description says that would break the source (a refusal) or that the shop
// should know (a warning); line 0 stands for the whole description.
struct DescriptionNote {
    int line = 0;
    std::string text;
};

struct ReadDescription {
    SourceDescription description;
    std::vector<DescriptionNote> refusals;
    std::vector<DescriptionNote> warnings;
};

// Reads and checks the description: every field fits the list format (no comma, "|" or line
// end; a comma in the details becomes "^", which the information window shows as a comma),
// the package names are plain file names ending in ".upd", the numbers increase, the
// folders and the updater's program exist.
ReadDescription ReadSourceDescription(const std::filesystem::path& file);

// The record of the update in "index.dat", without its line end.
std::string ListRecord(const DescribedUpdate& update);
