/*
 * Parses the description of an update source and checks it against what the list format and the
 * updater accept. The text is first split into sections of keyed values, each remembering its
 * line; the sections are then taken in file order, because update numbers and package positions
 * are judged against the updates already accepted. Problems are gathered as refusals and warnings
 * rather than ending at the first, so the description may be partly filled when refusals exist.
 * ListRecord writes an accepted update back out as one line of the list.
 */
#include "tools/mkupdatesource/SourceDescription.h"

#include "platform/FileVersion.h"
#include "platform/TextLines.h"
#include "platform/WholeFile.h"
#include "update/startup/PackageName.h"
#include "update/startup/UpdateList.h"
#include "update/startup/UpdateRecord.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// A package may not be named after it either; the description cannot know a till's own
// choice, so the default one is kept out.
constexpr std::string_view PointOfSaleProgram = "Ventaro.exe";
constexpr std::int64_t LargestNumber = 999'999'999;
// The updater reads each part of its own version as a signed 16-bit word.
constexpr int LargestVersionPart = 32767;

using Section = std::map<std::string, DescribedValue>;

// One section as it was written. The header has lost its brackets but keeps its case, because
// messages quote it.
struct SectionText {
    int line = 0;
    std::string header;
    Section values;
};

// Sections lower-cases the keys it reads, so a key added to either set has to be in lower case to
// be found.
const std::set<std::string> UpdaterKeys = {"program", "version"};
const std::set<std::string> UpdateKeys = {"date", "package", "folder", "details", "link", "revision"};

// False for empty text, so callers need no check of their own for a missing number. Signs and
// blanks are refused as well.
bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The whole number of the text, when it is digits only and at most LargestNumber.
std::optional<std::int64_t> WholeNumber(std::string_view text)
{
    if (!AllDigits(text) || LeadingNumber(text) > LargestNumber)
        return std::nullopt;
    return LeadingNumber(text);
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// Carries the state of a single reading: the result so far and the package names already used.
// Read moves the result out, so a reader serves for one call only.
class DescriptionReader {
public:
    explicit DescriptionReader(const fs::path& file) : base_(file.parent_path()) {}

    ReadDescription Read(const fs::path& file)
    {
        std::optional<std::string> bytes = ReadWholeFile(file);
        if (!bytes) {
            Refuse(0, "cannot be read");
            return std::move(read_);
        }
        std::vector<SectionText> sections = Sections(*bytes);
        for (const SectionText& section : sections)
            TakeSection(section);
        if (read_.description.updates.size() > static_cast<size_t>(MaxListRecords))
            Refuse(0, "holds more than " + std::to_string(MaxListRecords) + " updates, more than a list has room for");
        return std::move(read_);
    }

private:
    void Refuse(int line, std::string text) { read_.refusals.push_back({line, std::move(text)}); }
    void Warn(int line, std::string text) { read_.warnings.push_back({line, std::move(text)}); }

    // Checks the form of the lines and groups the values under their headers; what headers and
    // keys mean is left to TakeSection. A line that is refused is skipped and reading goes on with
    // the next.
    std::vector<SectionText> Sections(const std::string& bytes)
    {
        std::vector<SectionText> sections;
        int line = 0;
        for (const TextLine& textLine : SplitLines(bytes)) {
            // Counted before blank lines and comments are skipped, so the numbers match what an
            // editor shows.
            ++line;
            std::string_view text = TrimBlanks(textLine.text);
            if (text.empty() || text.front() == '#' || text.front() == ';')
                continue;
            if (text.front() == '[') {
                // A lone "[" fails here too, so the text below has at least two characters and
                // size() - 2 cannot wrap around.
                if (text.back() != ']')
                    Refuse(line, "a section header ends with \"]\"");
                else
                    sections.push_back({line, std::string(TrimBlanks(text.substr(1, text.size() - 2))), {}});
                continue;
            }
            // The first "=" divides the line, so a value may hold more of them: "link = a?b=c"
            // gives the key "link" and the value "a?b=c".
            size_t equals = text.find('=');
            if (equals == std::string_view::npos) {
                Refuse(line, "is not \"key = value\"");
                continue;
            }
            if (sections.empty()) {
                Refuse(line, "stands before the first section");
                continue;
            }
            std::string key = ToLowerAscii(TrimBlanks(text.substr(0, equals)));
            Section& values = sections.back().values;
            // Keys are compared in lower case, so "Date" after "date" is a repetition. The first
            // value stays in place.
            if (values.contains(key))
                Refuse(line, Quoted(key) + " was given already on line " + std::to_string(values[key].line));
            else
                values[key] = {std::string(TrimBlanks(text.substr(equals + 1))), line};
        }
        return sections;
    }

    // Sends a section to its handler, but only when all its keys are known: a misspelt key is
    // refused by itself, without a second complaint that the key it was meant to be is missing.
    void TakeSection(const SectionText& section)
    {
        std::string header = ToLowerAscii(section.header);
        if (header == "updater") {
            if (read_.description.updater)
                Refuse(section.line, "a second [updater] section; the first is on line " +
                                         std::to_string(read_.description.updater->line));
            else if (OnlyKnownKeys(section, UpdaterKeys))
                TakeUpdater(section);
        } else if (header.starts_with("update ")) {
            // The prefix includes its blank, seven characters in all. Headers were trimmed, so
            // "[update]" without a number does not match and is refused as unknown.
            if (OnlyKnownKeys(section, UpdateKeys))
                TakeUpdate(section, TrimBlanks(std::string_view(section.header).substr(7)));
        } else {
            Refuse(section.line, "unknown section " + Quoted(section.header) + "; there are [updater] and [update N]");
        }
    }

    // Goes through all the values instead of stopping at the first unknown key, so each one gets
    // its own refusal.
    bool OnlyKnownKeys(const SectionText& section, const std::set<std::string>& known)
    {
        bool allKnown = true;
        for (const auto& [key, value] : section.values) {
            if (!known.contains(key)) {
                Refuse(value.line, "unknown key " + Quoted(key) + " in [" + section.header + "]");
                allKnown = false;
            }
        }
        return allKnown;
    }

    // Whether the value can stand as a field of a list record; the details may hold commas,
    // which become "^".
    bool FitsTheList(const std::string& key, DescribedValue& value)
    {
        // Has to come before the comma test, which would otherwise refuse the details. The value
        // is changed in place: "bread, milk" goes on as "bread^ milk".
        if (key == "details")
            std::replace(value.text.begin(), value.text.end(), ',', '^');
        const char* fault = nullptr;
        if (value.text.find(',') != std::string::npos)
            fault = "a comma, which ends a record of the list";
        else if (value.text.find('|') != std::string::npos)
            fault = "a \"|\", which separates the fields of a record";
        else if (value.text.find_first_of("\r\n") != std::string::npos)
            fault = "a line end, which ends a record of the list";
        if (fault)
            Refuse(value.line, Quoted(key) + " holds " + fault);
        return !fault;
    }

    // Checks one record and adds it to the updates. Without a usable number, fitting fields or a
    // package name it returns early and the update is left out; other refusals still let it in, so
    // that later sections are compared with it.
    void TakeUpdate(const SectionText& section, std::string_view numberText)
    {
        DescribedUpdate update;
        update.line = section.line;
        std::optional<std::int64_t> number = WholeNumber(numberText);
        if (!number || *number == 0) {
            Refuse(section.line, "the update number " + Quoted(numberText) + " is not a whole number from 1 to " +
                                     std::to_string(LargestNumber));
            return;
        }
        update.number = *number;
        const std::string name = "update " + std::to_string(update.number);
        // Also catches the same number given twice, as 5 after 5 is not an increase. The update is
        // kept all the same, so the rest of its section is checked too.
        if (!read_.description.updates.empty() && read_.description.updates.back().number >= update.number) {
            Refuse(section.line, name + " follows update " + std::to_string(read_.description.updates.back().number) +
                                     ": numbers must increase, as a till offers only those above the last it installed");
        }

        bool fits = true;
        // A copy, because FitsTheList rewrites the details and looking up a key that was not given
        // adds an empty value for it.
        Section values = section.values;
        // The test stands to the left of "&& fits" so that it runs for each value even after one
        // has failed. The folder is exempt, as ListRecord never writes it.
        for (auto& [key, value] : values)
            fits = (key == "folder" || FitsTheList(key, value)) && fits;
        update.date = values["date"];
        update.package = values["package"];
        update.details = values["details"];
        update.link = values["link"];
        update.revision = values["revision"];
        if (!fits)
            return;

        if (update.package.text.empty()) {
            Refuse(section.line, name + " names no package");
            return;
        }
        // value_or(0) lets text that is no number and the number 0 fail the same test; a revision
        // that was not given is accepted.
        if (!update.revision.text.empty() && !WholeNumber(update.revision.text).value_or(0))
            Refuse(update.revision.line, "the revision " + Quoted(update.revision.text) + " is not a whole number from 1 to " +
                                             std::to_string(LargestNumber));
        if (update.Withdrawn()) {
            // Nothing above has looked up "folder" with [], which would have created it, so
            // contains still tells whether the section gave one.
            if (values.contains("folder"))
                Refuse(values["folder"].line, "a withdrawn update (package \"Sters\") has no folder");
        } else {
            TakePackage(update, values);
        }
        // Comes after TakePackage, which works out the update's place from the number of updates
        // already stored.
        read_.description.updates.push_back(std::move(update));
    }

    // Checks the package name and the folder of an update that is not withdrawn. Only a name that
    // is not plain, or a missing folder, ends the checks early.
    void TakePackage(DescribedUpdate& update, Section& values)
    {
        const std::string& package = update.package.text;
        const int line = update.package.line;
        if (!IsPlainPackageName(package, PointOfSaleProgram)) {
            Refuse(line, "the package " + Quoted(package) +
                             " is not a plain file name: no \"/\", \"\\\" or control characters, not \".\" or \"..\", "
                             "and none of the updater's own files");
            return;
        }
        // The length is tested first because size() - 4 would wrap around for a shorter name.
        if (package.size() < 4 || !EqualsIgnoringCase(std::string_view(package).substr(package.size() - 4), ".upd"))
            Refuse(line, "the package " + Quoted(package) + " does not end in \".upd\"");
        // Names that differ only in case count as the same package, so "1-A.upd" and "1-a.upd"
        // cannot both be used.
        std::string key = ToLowerAscii(package);
        if (packages_.contains(key))
            Refuse(line, "the package " + Quoted(package) + " is named on line " + std::to_string(packages_[key]) + " already");
        else
            packages_[key] = line;
        // Places count from 1 and include withdrawn updates: with two updates stored, the next
        // package is expected to begin with "3-", whatever its update number is.
        const int position = static_cast<int>(read_.description.updates.size()) + 1;
        if (PackageNumber(package) != position)
            Warn(line, "the package " + Quoted(package) + " does not begin with " + std::to_string(position) +
                           "-, its place in the list: a till keeps no rollback copies of what it replaces");
        if (update.date.text.empty())
            Refuse(update.line, "update " + std::to_string(update.number) + " has no date");

        const DescribedValue& folder = values["folder"];
        if (folder.text.empty()) {
            Refuse(update.line, "update " + std::to_string(update.number) + " names no folder of files");
            return;
        }
        // An absolute path in the description replaces the base folder here; a relative one is
        // appended to it.
        update.folder = base_ / folder.text;
        update.folderLine = folder.line;
        std::error_code error;
        // With the error code the call does not throw; a folder that cannot be looked at is
        // refused like one that is missing.
        if (!fs::is_directory(update.folder, error))
            Refuse(folder.line, "the folder " + update.folder.string() + " does not exist");
    }

    // Settles which program is published and under which version. It is stored even when the
    // version is refused, so a second [updater] section is still noticed.
    void TakeUpdater(const SectionText& section)
    {
        DescribedUpdater updater;
        updater.line = section.line;
        Section values = section.values;
        if (values["program"].text.empty()) {
            Refuse(section.line, "[updater] names no program");
            return;
        }
        updater.program = base_ / values["program"].text;
        std::error_code error;
        if (!fs::is_regular_file(updater.program, error)) {
            Refuse(values["program"].line, "the program " + updater.program.string() + " does not exist");
            return;
        }
        std::string carried = GetFileVersionText(updater.program);
        const DescribedValue& version = values["version"];
        // A version written in the description goes first, and the one the program carries fills
        // in when none is given. The line for messages follows the same choice.
        updater.version = version.text.empty() ? carried : version.text;
        int line = version.text.empty() ? values["program"].line : version.line;
        if (updater.version.empty()) {
            Refuse(section.line, "the program carries no file version, so [updater] needs a version");
        } else if (!IsVersion(updater.version)) {
            Refuse(line, "the version " + Quoted(updater.version) + " is not four numbers from 0 to " +
                             std::to_string(LargestVersionPart) + " joined by \".\"");
        } else if (!carried.empty() && carried != updater.version) {
            Refuse(version.line, "the program carries version " + carried + ": a till that installs it would read " +
                                     carried + ", not " + updater.version + ", and replace itself at every start");
        }
        read_.description.updater = std::move(updater);
    }

    // Cuts the text at each dot and wants exactly four parts. "1.2.3" ends with three, and
    // "1.2.3." fails on the empty part after its last dot.
    static bool IsVersion(const std::string& version)
    {
        int parts = 0;
        size_t at = 0;
        for (;;) {
            size_t dot = version.find('.', at);
            // For the last part dot is npos, which as a length means the rest of the text.
            std::string_view part = std::string_view(version).substr(at, dot == std::string::npos ? dot : dot - at);
            // The length limit keeps overlong digit strings away from the conversion; five digits
            // are enough for 32767, and "40000" then fails on its value.
            if (!AllDigits(part) || part.size() > 5 || LeadingNumber(part) > LargestVersionPart)
                return false;
            ++parts;
            if (dot == std::string::npos)
                return parts == 4;
            at = dot + 1;
        }
    }

    fs::path base_;
    ReadDescription read_;
    std::map<std::string, int> packages_; // lower-case name, line
};

} // namespace

bool DescribedUpdate::Withdrawn() const
{
    return package.text == WithdrawnPackage;
}

ReadDescription ReadSourceDescription(const std::filesystem::path& file)
{
    return DescriptionReader(file).Read(file);
}

std::string ListRecord(const DescribedUpdate& update)
{
    // Empty fields keep their separators, so each field stays in its place: update 7 with date
    // "d", package "7-a.upd" and neither details nor link becomes "7|d|7-a.upd||".
    std::string record = std::to_string(update.number) + "|" + update.date.text + "|" + update.package.text + "|" +
        update.details.text + "|" + update.link.text;
    // Only the revision is dropped together with its separator when it was not given. It is
    // written from its number, which removes leading zeros.
    if (!update.revision.text.empty())
        record += "|" + std::to_string(LeadingNumber(update.revision.text));
    return record;
}
