#pragma once

#include "update/startup/Updater.h"

#include <filesystem>
#include <string>

// Where the files of an update come from: a folder (the source folder or the chosen local
// folder), or an http or https base URL.
struct FileSource {
    std::string location;
    bool isFolder = false;
};

// The local folder when one was chosen, else the source folder when the source is one, else
// the source's URL.
FileSource CurrentSource(const UpdaterState& state);

// A source text names a web server when it holds "http://" or "https://" in any letter case.
bool IsWebSource(const std::string& source);

// Whether a file of the source arrived whole, and if not, why.
struct FetchOutcome {
    bool arrived = false;
    std::string reason;
    // The text of the signature it arrived with, when the source is signed.
    std::string signature;

    explicit operator bool() const { return arrived; }
};

// Version files are fetched whole every time, and so is the update list, whose signed
// timestamp may never go back; a package's download from a web server resumes where an
// earlier one ended (DownloadPackage).
enum class SourceFileKind { Whole, List, Package };

// Brings the named file of the source to the target: a copy from a folder, or a download
// whose progress the main window shows. When the source is signed, the file's signature (the
// name followed by ".minisig") is brought the same way and checked over the whole file; it
// is not left behind. A signature whose trusted comment names a file ("file:NAME") signs
// only a file of that name. A list whose signed timestamp is older than that of the last list
// taken is refused too; the timestamp of a list taken is kept (ListTimestamp), and a list is
// not taken while it cannot be. When the file did not arrive whole, or its signature did not
// verify, the target is left empty or missing; a bad signature is said in the debug list
// ("Semnatura invalida: " and the name, whether the list is visible or not). Nothing arrives
// while the key that is set cannot be read.
FetchOutcome FetchSourceFile(Updater& updater, const FileSource& source, const std::string& name,
                             const std::filesystem::path& target, SourceFileKind kind = SourceFileKind::Whole);

// Writes the list a killed run kept in its journal, with the text of its signature, to the
// target, checked as if it had just arrived as "index.dat".
FetchOutcome TakeKeptList(Updater& updater, const std::string& list, const std::string& signature,
                          const std::filesystem::path& target);

// Says at start, in the debug list whether it is visible or not, when the source's files are
// not checked ("Actualizari nesemnate"), or when the key set cannot be read ("Cheie publica
// invalida", also on stderr).
void AnnounceSourceTrust(Updater& updater);
