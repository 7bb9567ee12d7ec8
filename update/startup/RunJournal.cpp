#include "update/startup/RunJournal.h"

#include "platform/TextLines.h"
#include "platform/WholeFile.h"

#include <charconv>
#include <map>

namespace {

// One value a line: its name, a blank, and its bytes with "%", CR and LF escaped.
std::string Escaped(const std::string& value)
{
    std::string escaped;
    for (char c : value) {
        if (c == '%')
            escaped += "%25";
        else if (c == '\r')
            escaped += "%0D";
        else if (c == '\n')
            escaped += "%0A";
        else
            escaped += c;
    }
    return escaped;
}

std::string Unescaped(std::string_view value)
{
    std::string plain;
    for (size_t at = 0; at < value.size(); ++at) {
        unsigned code = 0;
        if (value[at] == '%' && at + 3 <= value.size()) {
            const char* digits = value.data() + at + 1;
            auto [end, error] = std::from_chars(digits, digits + 2, code, 16);
            if (error == std::errc() && end == digits + 2) {
                plain += static_cast<char>(code);
                at += 2;
                continue;
            }
        }
        plain += value[at];
    }
    return plain;
}

} // namespace

std::filesystem::path RunJournalFile(const std::filesystem::path& programFolder)
{
    return programFolder / "updaterun.journal";
}

std::optional<RunJournal> ReadRunJournal(const std::filesystem::path& file)
{
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes)
        return std::nullopt;
    RunJournal journal;
    std::map<std::string, std::string> values;
    bool complete = false;
    for (const TextLine& line : SplitLines(*bytes)) {
        size_t blank = line.text.find(' ');
        std::string name = line.text.substr(0, blank);
        std::string value = blank == std::string::npos ? "" : Unescaped(std::string_view(line.text).substr(blank + 1));
        if (name == "deferredApp")
            journal.deferredAppFiles.push_back(value);
        else if (name == "deferredSystem")
            journal.deferredSystemFiles.push_back(value);
        else if (name == "end")
            complete = true;
        else
            values[name] = value;
    }
    if (!complete)
        return std::nullopt;
    journal.stage = values["stage"] == "recording" ? RunJournal::Stage::Recording : RunJournal::Stage::Installing;
    journal.localFolder = values["localFolder"];
    journal.reupdate = values["reupdate"] == "1";
    journal.serverListBytes = values["serverList"];
    journal.serverListSignature = values["serverListSignature"];
    journal.localListBytes = values["localList"];
    journal.historyLines = values["history"];
    const std::string& size = values["historySizeBefore"];
    std::from_chars(size.data(), size.data() + size.size(), journal.historySizeBefore);
    journal.appRollbackIndex = values["appRollbackIndex"];
    journal.systemRollbackIndex = values["systemRollbackIndex"];
    journal.keepsGatheredCopies = values["keepsGatheredCopies"] == "1";
    return journal;
}

bool WriteRunJournal(const std::filesystem::path& file, const RunJournal& journal)
{
    std::string text;
    auto add = [&text](const std::string& name, const std::string& value) { text += name + " " + Escaped(value) + "\n"; };
    add("stage", journal.stage == RunJournal::Stage::Recording ? "recording" : "installing");
    add("localFolder", journal.localFolder);
    add("reupdate", journal.reupdate ? "1" : "0");
    add("serverList", journal.serverListBytes);
    add("serverListSignature", journal.serverListSignature);
    add("localList", journal.localListBytes);
    add("history", journal.historyLines);
    add("historySizeBefore", std::to_string(journal.historySizeBefore));
    for (const std::string& path : journal.deferredAppFiles)
        add("deferredApp", path);
    for (const std::string& path : journal.deferredSystemFiles)
        add("deferredSystem", path);
    add("appRollbackIndex", journal.appRollbackIndex);
    add("systemRollbackIndex", journal.systemRollbackIndex);
    add("keepsGatheredCopies", journal.keepsGatheredCopies ? "1" : "0");
    text += "end\n";
    return ReplaceFileAtomically(file, text);
}
