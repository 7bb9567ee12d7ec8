#include "update/startup/LastLine.h"

#include "update/startup/UpdateList.h"

#include "platform/WholeFile.h"

#include <optional>

int CountLines(const std::filesystem::path& file)
{
    std::optional<std::string> bytes = ReadWholeFile(file);
    return bytes ? static_cast<int>(ListFileLines(*bytes).size()) : 0;
}

bool RemoveLastLine(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return true;
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes)
        return false;
    std::vector<std::string> lines = ListFileLines(*bytes);
    if (!lines.empty())
        lines.pop_back();
    std::string kept;
    for (const std::string& line : lines)
        kept += line + "\r\n";
    return ReplaceFileAtomically(file, kept);
}
