#pragma once

#include "update/install/ArchiveFile.h"
#include "update/install/ZipListener.h"
#include "update/install/ZipRecords.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ZipExtractionClass;

// The installation step: called once for each member written as FolderPath/name + "_temp",
// with the name under which it was written (folders separated by "/") and the reader, through
// which it reports its own errors.
using InstallStep = std::function<void(const std::string& FolderPath, const std::string& name,
                                       ZipExtractionClass& reader)>;

// Reads one update package: single volume, members stored or deflated, sizes and CRC taken
// from the local headers. The listener must outlive the object, which reports "Zip Closed"
// to it when destroyed with an archive open.
//
// ZipError numbers: 1 "Zlib is not installed"; 2 "The file " + path + " is not a Zip file";
// 3 "There is no Zip File Open"; 4 "The compression Method for " + name + " is unsupported";
// 5 "Data checksum error in " + temporary file; 10 "The file " + path + " doesn't exist";
// 12 "Can't remove the file " + path (raised by the installation step); 13 "Can't create the
// folder " + path; 14 "Can't write the file " + temporary file + ": " + the system's reason
// (a full disk, a folder without write permission): the member is not installed and the
// extraction goes on with the next one.
class ZipExtractionClass {
public:
    ZipExtractionClass(ZipListener& listener, InstallStep install);
    ~ZipExtractionClass();
    ZipExtractionClass(const ZipExtractionClass&) = delete;
    ZipExtractionClass& operator=(const ZipExtractionClass&) = delete;

    bool OpenZip(const std::string& ZipPath);
    void CloseZip();
    // True when every central entry was processed; members that could not be extracted are
    // skipped, reported where the error is the member's own, and not installed. Whether an
    // existing file is replaced is the installation step's choice, so Overwrite is not consulted.
    bool Extract(const std::string& FolderPath, bool PreservePath, bool Overwrite);
    // The version of zlib, or "" (after ZipError 1) when the one loaded cannot be used.
    std::string ZLibVersion();

    void RaiseZipError(int32_t number, const std::string& Description);

    // While the installation step runs for a member: the permission bits its entry carries
    // (rwx of owner, group and others only), when it was made on a Unix host and names a
    // plain file. Nothing otherwise, and outside the installation step.
    std::optional<unsigned> CurrentMemberMode() const { return currentMemberMode_; }

private:
    int64_t FindEndRecord();
    std::optional<EndRecord> ReadEndRecord(int64_t position);
    std::optional<CentralEntry> ReadCentralEntry();
    void ExtractEntry(const CentralEntry& entry, const std::string& FolderPath, bool PreservePath);
    bool ExtractMember(const CentralEntry& entry, const std::string& outputPath);
    bool WriteMember(const std::string& outputPath, std::string_view data);

    ZipListener& listener_;
    InstallStep install_;
    ArchiveFile archive_; // the open archive, if any
    int64_t EndRecordPosition_ = 0; // 1 for the first byte of the file; 0 when none is open
    int64_t centralPosition_ = 0;   // where the next central entry is read
    std::optional<unsigned> currentMemberMode_;
};
