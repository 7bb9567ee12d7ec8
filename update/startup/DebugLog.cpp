#include "update/startup/DebugLog.h"

#include "platform/FileHandle.h"

namespace {

const std::string Rule(56, '-');

std::string Header(const std::tm& t)
{
    return " Begin of Update log : " + std::to_string(t.tm_mday) + "/" + std::to_string(t.tm_mon + 1) + "/"
        + std::to_string(t.tm_year + 1900) + " - " + std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min);
}

} // namespace

std::string DebugLogBlock(const std::vector<std::string>& entries, const std::tm& localTime)
{
    std::vector<std::string> lines = {" ", Rule, Header(localTime), Rule, " "};
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.insert(lines.end(), {" ", Rule, " End of update log.", Rule, " "});
    std::string block;
    for (const std::string& line : lines)
        block += line + "\r\n";
    return block;
}

bool WriteDebugLog(const std::vector<std::string>& entries, const std::filesystem::path& file)
{
    std::time_t now = std::time(nullptr);
    FileHandle out(file, FileHandle::Access::Appending);
    bool written = out.Write(DebugLogBlock(entries, *std::localtime(&now)));
    return out.Close() && written;
}
