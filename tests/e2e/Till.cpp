#include "e2e/Till.h"

#include "e2e/FileBytes.h"

#include <gtest/gtest.h>

#include <iostream>

namespace fs = std::filesystem;

std::string PointOfSaleStandIn(int version)
{
    return "#!/bin/sh\n"
           "# Ventaro " + std::to_string(version) + ", the point-of-sale program of the tests.\n"
           "[ -z \"$VENTARO_POS_MARK\" ] || echo \"Ventaro " + std::to_string(version) + " $$\" >> \"$VENTARO_POS_MARK\"\n"
           "i=0\nwhile [ \"$i\" -lt \"${VENTARO_POS_SECONDS:-0}\" ]; do sleep 1; i=$((i + 1)); done\n";
}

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
    for (const char* folder : {"program", "system", "registry"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root_ / folder)) {
            // A start that finds nothing to install leaves the version file it fetched, as the
            // updater always has; the next run deletes it.
            if (!entry.is_regular_file() || entry.path() == Program() / "updatever.dat")
                continue;
            contents[fs::relative(entry.path(), root_).string()] = ContentOfFile(entry.path(), root_.string());
        }
    }
    return contents;
}
