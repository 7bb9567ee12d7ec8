#include "update/install/ZipExtractionClass.h"

#include "platform/EventPump.h"
#include "platform/PathText.h"
#include "update/install/InflateMember.h"
#include "update/install/MemberFiles.h"
#include "update/install/MemberName.h"

#include <zlib.h>

#include <cmath>

namespace {

constexpr uint16_t Stored = 0;
constexpr uint16_t Deflated = 8;

// i of total as a whole percent, halves to the even neighbour.
int32_t PercentOf(int i, int total)
{
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(i) / total * 100));
}

} // namespace

ZipExtractionClass::ZipExtractionClass(ZipListener& listener, InstallStep install)
    : listener_(listener), install_(std::move(install))
{
}

ZipExtractionClass::~ZipExtractionClass()
{
    CloseZip();
}

void ZipExtractionClass::RaiseZipError(int32_t number, const std::string& Description)
{
    listener_.ZipError(number, Description);
}

std::string ZipExtractionClass::ZLibVersion()
{
    // zlib is linked; a shared library of another major version than the headers would
    // misread every stream.
    const char* version = zlibVersion();
    if (version == nullptr || version[0] != ZLIB_VERSION[0]) {
        RaiseZipError(1, "Zlib is not installed");
        return "";
    }
    return version;
}

bool ZipExtractionClass::OpenZip(const std::string& ZipPath)
{
    listener_.status("Opening Zip");
    CloseZip();
    if (!FileFound(ZipPath)) {
        RaiseZipError(10, "The file " + ZipPath + " doesn't exist");
        return false;
    }
    archive_.Open(PathOfText(ZipPath));
    EndRecordPosition_ = FindEndRecord();
    if (EndRecordPosition_ > 0) {
        listener_.status("Zip Opened");
        return true;
    }
    RaiseZipError(2, "The file " + ZipPath + " is not a Zip file");
    return false;
}

void ZipExtractionClass::CloseZip()
{
    if (archive_.IsOpen()) {
        archive_.Close();
        listener_.status("Zip Closed");
    }
    EndRecordPosition_ = 0;
}

// The last occurrence of the end-record signature in the whole file, found by a backward scan
// read in blocks from the end; 0 when there is none.
int64_t ZipExtractionClass::FindEndRecord()
{
    constexpr int64_t block = 64 * 1024;
    std::string bytes;
    int64_t end = archive_.Size();
    while (end >= 4) {
        int64_t start = std::max<int64_t>(0, end - block);
        if (!archive_.ReadAt(start, end - start, bytes))
            return 0;
        for (int64_t i = end - 4; i >= start; --i)
            if (ReadUint32(bytes, static_cast<size_t>(i - start)) == EndRecordSignature)
                return i + 1;
        if (start == 0)
            break;
        end = start + 3; // a signature may straddle the block boundary
    }
    return 0;
}

std::optional<EndRecord> ZipExtractionClass::ReadEndRecord(int64_t position)
{
    std::string bytes;
    archive_.ReadAt(position - 1, EndRecordSize, bytes);
    return ParseEndRecord(bytes);
}

// The entry at the walk's position with its name, the walk moved past its extra field and
// comment; nothing when the entry is damaged or runs past the end of the file.
std::optional<CentralEntry> ZipExtractionClass::ReadCentralEntry()
{
    std::string bytes;
    archive_.ReadAt(centralPosition_, CentralEntrySize, bytes);
    auto entry = ParseCentralEntry(bytes);
    if (!entry || !archive_.ReadAt(centralPosition_ + CentralEntrySize, entry->NameLength, bytes))
        return std::nullopt;
    entry->Name = MemberNameFromArchive(std::move(bytes));
    int64_t next = centralPosition_ + CentralEntrySize + entry->NameLength + entry->ExtraLength + entry->CommentLength;
    if (next > archive_.Size())
        return std::nullopt;
    centralPosition_ = next;
    return entry;
}

bool ZipExtractionClass::Extract(const std::string& FolderPath, bool PreservePath, bool /*Overwrite*/)
{
    if (ZLibVersion().empty())
        return false;
    listener_.status("Extracting Files");
    if (EndRecordPosition_ == 0) {
        RaiseZipError(3, "There is no Zip File Open");
        return false;
    }
    if (!FolderFound(FolderPath) && !MakeFolder(FolderPath)) {
        RaiseZipError(13, "Can't create the folder " + FolderPath);
        return false;
    }
    auto end = ReadEndRecord(EndRecordPosition_);
    if (!end)
        return false;
    if (end->ThisDisk != end->CentralDirectoryDisk) {
        listener_.status("Extraction Complete");
        return false;
    }
    centralPosition_ = end->CentralDirectoryOffset;
    listener_.ExtractionStarted();
    int total = end->TotalEntries;
    for (int i = 1; i <= total; ++i) {
        auto entry = ReadCentralEntry();
        if (!entry)
            return false;
        listener_.EntryStarted();
        if (entry->UncompressedSize > 0)
            ExtractEntry(*entry, FolderPath, PreservePath);
        PumpEvents();
        bool cancel = false;
        listener_.Progress(PercentOf(i, total), cancel);
        if (cancel)
            return false;
    }
    listener_.ExtractionEnded();
    listener_.status("Extraction Complete");
    return true;
}

void ZipExtractionClass::ExtractEntry(const CentralEntry& entry, const std::string& FolderPath, bool PreservePath)
{
    std::string name = PreservePath ? entry.Name : FileNameOf(entry.Name);
    if (!StaysInFolder(FolderPath, name))
        return;
    if (PreservePath)
        CreateFolderPath(FolderPath, ParentFolderOf(name));
    listener_.status("Extracting .../" + name);
    listener_.MemberListed(name);
    if (!ExtractMember(entry, FolderPath + TextPathSeparator + name + "_temp"))
        return;
    currentMemberMode_ = UnixPermissions(entry);
    install_(FolderPath, name, *this);
    currentMemberMode_.reset();
}

bool ZipExtractionClass::ExtractMember(const CentralEntry& entry, const std::string& outputPath)
{
    std::string bytes;
    archive_.ReadAt(entry.LocalHeaderOffset, LocalHeaderSize, bytes);
    auto header = ParseLocalHeader(bytes);
    if (!header)
        return false;
    int64_t nameAt = static_cast<int64_t>(entry.LocalHeaderOffset) + LocalHeaderSize;
    std::string localName;
    std::string data;
    if (!archive_.ReadAt(nameAt, header->NameLength, localName) ||
        !archive_.ReadAt(nameAt + header->NameLength + header->ExtraLength, header->CompressedSize, data))
        return false;

    switch (entry.CompressionMethod) {
    case Stored:
        return !data.empty() && WriteMember(outputPath, data);
    case Deflated:
        if (auto inflated = InflateMember(data, entry.UncompressedSize, header->Crc32))
            return WriteMember(outputPath, *inflated);
        RaiseZipError(5, "Data checksum error in " + outputPath);
        return false;
    default:
        RaiseZipError(4, "The compression Method for " + localName + " is unsupported");
        return false;
    }
}

bool ZipExtractionClass::WriteMember(const std::string& outputPath, std::string_view data)
{
    std::optional<std::string> reason = WriteMemberFile(outputPath, data);
    if (reason)
        RaiseZipError(14, "Can't write the file " + outputPath + ": " + *reason);
    return !reason;
}
