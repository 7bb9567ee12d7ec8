#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One record of an update list: "|"-separated fields number, release date, package, details,
// information link and revision. Fields a record lacks read as empty; fields after the sixth
// are not part of it.
struct UpdateRecord {
    std::string number;
    std::string releaseDate;
    std::string package;
    std::string details;
    std::string link;
    std::string revision;
};

UpdateRecord ParseUpdateRecord(std::string_view text);

// The first count "|"-separated fields of a record of any list; those it lacks are empty.
std::vector<std::string> RecordFields(std::string_view text, size_t count);

// The leading numeric part of a text, as lists and package names are numbered: blanks
// before it skipped, an optional sign, then digits; none gives 0. Too many digits saturate
// instead of overflowing.
std::int64_t LeadingNumber(std::string_view text);

std::int64_t RecordNumber(const UpdateRecord& record);

// A record without a revision, or with a blank one, has revision 1.
std::int64_t RecordRevision(const UpdateRecord& record);

// The withdrawal marker of a number that is never offered, compared with case.
constexpr std::string_view WithdrawnPackage = "Sters";
