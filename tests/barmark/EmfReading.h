#pragma once

#include <uemf.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads back the enhanced metafiles the library writes, with libUEMF's own checks.

struct EmfRecord {
    uint32_t type;
    std::string_view bytes;

    template <typename Record>
    Record As() const
    {
        Record record{};
        std::memcpy(&record, bytes.data(), std::min(sizeof record, bytes.size()));
        return record;
    }
};

// Every record in order, each passed by libUEMF's safety check; nothing when one fails it
// or the records do not fill the file exactly.
std::optional<std::vector<EmfRecord>> ReadEmfRecords(std::string_view file);

// The records of one type.
std::vector<EmfRecord> RecordsOfType(const std::vector<EmfRecord>& records, uint32_t type);

// The strings of the text records, in order.
std::vector<std::u16string> TextsOf(const std::vector<EmfRecord>& records);
