/*
 * Cuts the bytes of a metafile into records by the size that each record states, then picks
 * records by type and copies out their texts. ReadEmfRecords comes first; its records are views
 * into the caller's bytes, which must outlive them.
 */
#include "EmfReading.h"

#include <uemf_safe.h>

std::optional<std::vector<EmfRecord>> ReadEmfRecords(std::string_view file)
{
    std::vector<EmfRecord> records;
    size_t offset = 0;
    while (offset < file.size()) {
        if (file.size() - offset < sizeof(U_EMR))
            return std::nullopt;
        U_EMR header;
        std::memcpy(&header, file.data() + offset, sizeof header);
        // A size of 0 would keep the loop in place for ever, and one beyond the remaining bytes
        // would read past the end. An empty file passes with no records.
        if (header.nSize < sizeof(U_EMR) || header.nSize % 4 != 0 || header.nSize > file.size() - offset)
            return std::nullopt;
        // The check reads the record in place, so it gets an aligned copy of it.
        std::string copy(file.substr(offset, header.nSize));
        if (!U_emf_record_safe(copy.data()))
            return std::nullopt;
        records.push_back({header.iType, file.substr(offset, header.nSize)});
        offset += header.nSize;
    }
    return records;
}

std::vector<EmfRecord> RecordsOfType(const std::vector<EmfRecord>& records, uint32_t type)
{
    std::vector<EmfRecord> found;
    for (const EmfRecord& record : records) {
        if (record.type == type)
            found.push_back(record);
    }
    return found;
}

std::vector<std::u16string> TextsOf(const std::vector<EmfRecord>& records)
{
    std::vector<std::u16string> texts;
    for (const EmfRecord& record : RecordsOfType(records, U_EMR_EXTTEXTOUTW)) {
        auto text = record.As<U_EMREXTTEXTOUTW>().emrtext;
        std::u16string units(text.nChars, u'\0');
        // The text's offset counts from the start of its record, and each UTF-16 unit takes two
        // bytes.
        std::memcpy(units.data(), record.bytes.data() + text.offString, 2 * text.nChars);
        texts.push_back(units);
    }
    return texts;
}
