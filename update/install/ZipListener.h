#pragma once

#include <cstdint>
#include <string>

// Receives what a ZipExtractionClass reports, synchronously, while it runs. The three events
// are the reader's own; the four hooks after them are the steps of an extraction that belong
// to the main window and the update run, and do nothing unless a listener takes them.
class ZipListener {
public:
    virtual ~ZipListener() = default;

    // After each central entry; setting Cancel stops the extraction at once.
    virtual void Progress(int32_t Percent, bool& Cancel) = 0;
    virtual void status(const std::string& Text) = 0;
    virtual void ZipError(int32_t number, const std::string& Description) = 0;

    // Once, before the first entry is read.
    virtual void ExtractionStarted() {}
    // Before each central entry is handled.
    virtual void EntryStarted() {}
    // A member about to be extracted, by the name it is written under.
    virtual void MemberListed(const std::string& /*name*/) {}
    // After the last entry, when the whole archive was walked.
    virtual void ExtractionEnded() {}
};
