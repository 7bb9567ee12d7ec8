#include "update/source/ListTimestamp.h"

#include "platform/TextLines.h"
#include "platform/WholeFile.h"

#include <string>

std::filesystem::path ListTimestampFile(const std::filesystem::path& programFolder)
{
    return programFolder / "index.timestamp";
}

std::optional<std::uint64_t> ReadListTimestamp(const std::filesystem::path& file)
{
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes)
        return std::nullopt;
    return DecimalNumber(TrimBlanks(std::string_view(*bytes).substr(0, bytes->find_first_of("\r\n"))));
}

bool WriteListTimestamp(const std::filesystem::path& file, std::uint64_t timestamp)
{
    return ReplaceFileAtomically(file, std::to_string(timestamp) + "\r\n");
}
