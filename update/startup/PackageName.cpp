#include "update/startup/PackageName.h"

#include "update/source/PartialDownload.h"

#include "platform/TextLines.h"
#include "update/startup/UpdateRecord.h"

#include <array>

namespace {

// The files of the program folder that the updater and the till's programs own.
constexpr std::array<std::string_view, 18> UpdaterFiles = {
    "index.dat",         "localupdate.dat",   "localupdate.bak", "localupdate.log", "App.ini",
    "update.exe",        "Update_New.exe",    "updatever.dat",   "update_new.zip",  "UpdateDebugger.log",
    "updaterun.journal", "index.timestamp",   "tmpRollBack",     "tmpRollBack.new", "tmpRollBack.added",
    "CheckInternet.txt", "tillpost",          "tillpost.ini",
};

bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view end)
{
    return name.size() >= end.size() && EqualsIgnoringCase(name.substr(name.size() - end.size()), end);
}

} // namespace

bool IsPlainPackageName(std::string_view name, std::string_view posAppName)
{
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos)
        return false;
    for (char c : name)
        if (IsControl(c))
            return false;
    for (std::string_view own : UpdaterFiles)
        if (EqualsIgnoringCase(name, own))
            return false;
    // What is kept of another package's download would be taken for this one, or the reverse.
    if (EndsWithIgnoringCase(name, PartialSuffix) || EndsWithIgnoringCase(name, ValidatorSuffix))
        return false;
    return !EqualsIgnoringCase(name, posAppName);
}

std::int64_t PackageNumber(std::string_view name)
{
    return LeadingNumber(name.substr(0, name.find('-')));
}

std::string ShownPackageName(std::string_view name)
{
    std::string shown;
    for (size_t at = 0; at < name.size();) {
        if (EqualsIgnoringCase(name.substr(at, 4), ".upd")) {
            at += 4;
        } else {
            shown += name[at++];
        }
    }
    return shown;
}

std::string PercentEncoded(std::string_view name)
{
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += Hex[c >> 4];
            encoded += Hex[c & 15];
        }
    }
    return encoded;
}
