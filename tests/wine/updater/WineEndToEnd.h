#pragma once

#include "WineTill.h"
#include "WineUpdater.h"

#include "e2e/FileBytes.h"
#include "e2e/NginxServer.h"
#include "e2e/SampleSource.h"
#include "e2e/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A test of the Windows update.exe as a till runs it, under Wine: the sample source with the
// Windows programs, published by mkupdatesource and served by nginx on loopback, an X
// display of its own for the tills' desktops. Skipped with the reason when a program it
// needs is missing.
class WineEndToEnd : public testing::Test {
protected:
    WineEndToEnd() = default;
    // One path of the server answers slowly.
    WineEndToEnd(std::string slowPath, long slowRate) : slowPath_(std::move(slowPath)), slowRate_(slowRate) {}

    void SetUp() override;

    // A till of its own, its source the web server.
    std::unique_ptr<WineTill> NewTill() const;

    // Starts the till's updater, presses Enter on its window and runs it to its end.
    DrivenUpdater::Ending InstallOffered(const WineTill& till, const std::vector<std::string>& variables = {}) const;

    // The contents of a till that installed the three updates in one clean run.
    TillContents CleanInstall() const;

    // The programs of the Windows build the source and the tills are made of.
    static std::filesystem::path Helper(const std::string& name) { return std::filesystem::path(WINDOWS_HELPERS) / name; }
    static std::filesystem::path OldComponent() { return Helper("grid-1.0.0.0/grid.ocx"); }
    static std::filesystem::path NewComponent() { return Helper("grid-1.0.0.2/grid.ocx"); }
    static std::filesystem::path NewerUpdater() { return Helper("newer/update.exe"); }

    SampleSource source{{.pointOfSale = ReadBytes(Helper("pos-2/Ventaro.exe")), .component = NewComponent()}};
    std::unique_ptr<NginxServer> nginx;
    XvfbDisplay display;

private:
    std::string slowPath_;
    long slowRate_ = 0;
};
