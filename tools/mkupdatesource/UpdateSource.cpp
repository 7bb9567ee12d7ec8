/*
 * Builds the folder of an update source from its description: a probe file, one archive per
 * update, the updater's archive with its version file, and the list. Publisher carries the run: it
 * reads members, builds archives, writes and signs files, and records both successes and errors in
 * the shared result. After the first error its Write does nothing more, so the order of the writes
 * decides what a failed run leaves behind.
 */
#include "tools/mkupdatesource/UpdateSource.h"

#include "tools/mkupdatesource/FileSigning.h"
#include "tools/mkupdatesource/PackageFolder.h"
#include "tools/mkupdatesource/ZipWriter.h"

#include "platform/WholeFile.h"

#include <chrono>

namespace fs = std::filesystem;

namespace {

// A time that cannot be read becomes the clock's epoch instead of an error. The cast is needed
// because the file clock may count in other units than the system clock.
std::chrono::system_clock::time_point ModifiedTime(const fs::path& file)
{
    std::error_code error;
    fs::file_time_type time = fs::last_write_time(file, error);
    if (error)
        return {};
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(time));
}

// Holds a reference to the result it fills, so that result has to outlive it.
class Publisher {
public:
    Publisher(const fs::path& signingKey, Published& published) : signingKey_(signingKey), published_(published) {}

    bool Failed() const { return !published_.errors.empty(); }

    void Fail(std::string error) { published_.errors.push_back(std::move(error)); }

    // Replaces the file and then brings its signature in line with it. A file whose signing fails
    // is already in place and is listed as written next to the error.
    void Write(const fs::path& file, std::string_view bytes)
    {
        if (Failed())
            return;
        if (!ReplaceFileAtomically(file, bytes)) {
            Fail("cannot write " + file.string());
            return;
        }
        published_.written.push_back(file);
        if (signingKey_.empty()) {
            std::error_code ignored;
            // A signature left from an earlier run would not match the new bytes. Having none to
            // remove is no failure, so the error is ignored.
            fs::remove(SignatureOf(file), ignored);
            return;
        }
        std::string why = SignFile(signingKey_, file);
        if (!why.empty())
            Fail("cannot sign " + file.string() + ": " + why);
        else
            published_.written.push_back(SignatureOf(file));
    }

    // A package of the files, or nothing after a failure.
    std::optional<std::string> Archive(const fs::path& name, const std::vector<ZipMember>& members)
    {
        BuiltZip zip = BuildZip(members);
        if (!zip.error.empty()) {
            Fail(name.string() + " would be " + zip.error);
            return std::nullopt;
        }
        return std::move(zip.bytes);
    }

    std::optional<ZipMember> Member(const std::string& name, const fs::path& file, unsigned mode)
    {
        std::optional<std::string> content = ReadWholeFile(file);
        if (!content) {
            Fail("cannot read " + file.string());
            return std::nullopt;
        }
        return ZipMember{name, std::move(*content), mode, ModifiedTime(file)};
    }

private:
    fs::path signingKey_;
    Published& published_;
};

// Lists the folder afresh and uses only the files; refusals and warnings show up through
// CheckPackageFolders, which should run beforehand. The contents of all members are held in memory
// until the archive is built.
void WritePackage(Publisher& publisher, const DescribedUpdate& update, const fs::path& source)
{
    std::vector<ZipMember> members;
    for (const PackageFile& file : ListPackageFiles(update.folder).files) {
        // Reading does not depend on Failed, so unreadable files of later packages are reported
        // even after an earlier error.
        std::optional<ZipMember> member = publisher.Member(file.name, file.path, file.mode);
        if (!member)
            return;
        members.push_back(std::move(*member));
    }
    fs::path package = source / update.package.text;
    if (std::optional<std::string> bytes = publisher.Archive(package, members))
        publisher.Write(package, *bytes);
}

void WriteUpdater(Publisher& publisher, const DescribedUpdater& updater, const fs::path& source)
{
    // The updater starts what it extracts, so the program is executable whatever its mode.
    std::optional<ZipMember> program = publisher.Member("Update_New.exe", updater.program, 0755);
    if (!program)
        return;
    fs::path archive = source / "update_new.zip";
    if (std::optional<std::string> bytes = publisher.Archive(archive, {*program}))
        publisher.Write(archive, *bytes);
    // Written after the archive, so a new version is not announced when writing or signing the
    // archive failed.
    publisher.Write(source / "updatever.dat", "[Update]\r\nVersion=" + updater.version + "\r\n");
}

} // namespace

// Adds the findings about each folder to those of the description, under the line that names the
// folder. Updates without a folder, such as withdrawn ones, are passed over.
void CheckPackageFolders(ReadDescription& read)
{
    for (const DescribedUpdate& update : read.description.updates) {
        if (update.folder.empty())
            continue;
        PackageFiles listed = ListPackageFiles(update.folder);
        for (std::string& refusal : listed.refusals)
            read.refusals.push_back({update.folderLine, std::move(refusal)});
        for (std::string& warning : listed.warnings)
            read.warnings.push_back({update.folderLine, std::move(warning)});
    }
}

Published PublishUpdateSource(const SourceDescription& description, const fs::path& root, const fs::path& signingKey)
{
    Published published;
    Publisher publisher(signingKey, published);
    const fs::path source = root / SourceFolderName;
    std::error_code error;
    fs::create_directories(source, error);
    if (error) {
        publisher.Fail("cannot make the folder " + source.string() + ": " + error.message());
        return published;
    }

    publisher.Write(root / ProbeFileName, "ok\r\n");
    for (const DescribedUpdate& update : description.updates) {
        if (!update.Withdrawn())
            WritePackage(publisher, update, source);
    }
    if (description.updater)
        WriteUpdater(publisher, *description.updater, source);
    // Withdrawn updates have no package but keep their record in the list.
    std::string list;
    for (const DescribedUpdate& update : description.updates)
        list += ListRecord(update) + "\r\n";
    // Last, because the list names the packages: after any earlier error this write is skipped and
    // a list from a previous run stays as it was.
    publisher.Write(source / "index.dat", list);
    return published;
}
