#include "update/startup/LastLine.h"

#include "platform/TextLines.h"
#include "platform/WholeFile.h"

#include <optional>

int CountLines(const std::filesystem::path& file)
{
    std::optional<std::string> bytes = ReadWholeFile(file);
    return bytes ? static_cast<int>(SplitLines(*bytes).size()) : 0;
}

bool RemoveLastLine(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return true;
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes)
        return false;
    std::vector<TextLine> lines = SplitLines(*bytes);
    if (!lines.empty())
        lines.pop_back();
    std::string kept;
    for (const TextLine& line : lines)
        kept += line.text + "\r\n";
    return ReplaceFileAtomically(file, kept);
}
