#include "e2e/Till.h"

#include "e2e/FileBytes.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The point-of-sale program of the tests: notes its start, and stays as long as asked.
std::string PointOfSaleStandIn(int version)
{
    return "#!/bin/sh\n"
           "# Ventaro " + std::to_string(version) + ", the point-of-sale program of the tests.\n"
           "[ -z \"$VENTARO_POS_MARK\" ] || echo \"Ventaro " + std::to_string(version) + " $$\" >> \"$VENTARO_POS_MARK\"\n"
           "i=0\nwhile [ \"$i\" -lt \"${VENTARO_POS_SECONDS:-0}\" ]; do sleep 1; i=$((i + 1)); done\n";
}

// The history without the times the updates were installed at (its third field).
std::string WithoutTimes(const std::string& history)
{
    std::string result;
    std::istringstream lines(history);
    for (std::string line; std::getline(lines, line);) {
        size_t first = line.find('|');
        size_t second = first == std::string::npos ? first : line.find('|', first + 1);
        size_t third = second == std::string::npos ? second : line.find('|', second + 1);
        if (third != std::string::npos)
            line.replace(second + 1, third - second - 1, "TIME");
        result += line + "\n";
    }
    return result;
}

} // namespace

Till::Till(const std::string& updateSource, const fs::path& within)
{
    if (within.empty()) {
        own_ = std::make_unique<TempFolder>();
        root_ = own_->Path();
    } else {
        root_ = within;
    }
    for (const char* folder : {"program", "system", "registry", "marks"})
        fs::create_directories(root_ / folder);
    // Its own copy: the program folder is the folder of the program.
    fs::copy_file(UPDATER_PROGRAM, Program() / "update.exe");
    WriteSettings(updateSource);
    WriteBytes(Program() / "Ventaro.exe", PointOfSaleStandIn(1), fs::perms(0755));
    WriteBytes(Program() / "bonuri.dat", "bonuri 0\n");
    WriteBytes(Program() / "Rapoarte/Z.rpt", "raport Z 0\n");
    fs::copy_file(OLD_COMPONENT, System() / "grid.ocx");
}

Till::~Till()
{
    if (!own_ || !testing::Test::HasFailure())
        return;
    own_->Keep();
    std::cout << "The till's folders are kept in " << root_.string() << "\n";
}

void Till::WriteSettings(const std::string& updateSource, const std::string& moreUpdateSettings) const
{
    WriteBytes(Program() / "App.ini", "[Update]\r\nAdresaUpdate=" + updateSource + "\r\n" + moreUpdateSettings +
                                         "[Application Name]\r\nAppNameUpdate=Ventaro.exe\r\n");
}

std::vector<std::string> Till::Variables() const
{
    return {"VENTARO_SYSTEM_DIR=" + System().string(), "VENTARO_REGISTRY_DIR=" + Registry().string(),
            "VENTARO_REBOOT_COMMAND=true", "VENTARO_TEST_MARK=" + Marks("registered").string(),
            "VENTARO_POS_MARK=" + Marks("started").string()};
}

std::string Till::Read(const fs::path& file) const
{
    return ReadBytes(file.is_absolute() ? file : root_ / file);
}

TillContents Till::Contents() const
{
    TillContents contents;
    const std::string rootText = root_.string();
    for (const char* folder : {"program", "system", "registry"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root_ / folder)) {
            // A start that finds nothing to install leaves the version file it fetched, as the
            // updater always has; the next run deletes it.
            if (!entry.is_regular_file() || entry.path() == Program() / "updatever.dat")
                continue;
            std::string bytes = ReadBytes(entry.path());
            for (size_t at; (at = bytes.find(rootText)) != std::string::npos;)
                bytes.replace(at, rootText.size(), "ROOT");
            if (entry.path().filename() == "localupdate.log")
                bytes = WithoutTimes(bytes);
            if (bytes.size() > 300)
                bytes = "hash " + std::to_string(std::hash<std::string> {}(bytes)) + " of " + std::to_string(bytes.size());
            auto mode = static_cast<unsigned>(entry.status().permissions() & fs::perms::all);
            std::ostringstream value;
            value << std::oct << mode << ":" << bytes;
            contents[fs::relative(entry.path(), root_).string()] = value.str();
        }
    }
    return contents;
}

std::string Differences(const TillContents& expected, const TillContents& actual)
{
    std::string differences;
    for (const auto& [name, value] : expected) {
        auto found = actual.find(name);
        if (found == actual.end())
            differences += "missing " + name + "\n";
        else if (found->second != value)
            differences += "changed " + name + ": " + found->second + "\n     a clean install has: " + value + "\n";
    }
    for (const auto& [name, value] : actual)
        if (!expected.contains(name))
            differences += "extra " + name + ": " + value + "\n";
    return differences;
}
