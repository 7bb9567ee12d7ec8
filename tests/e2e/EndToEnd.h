#pragma once

#include "e2e/Installed.h"
#include "e2e/NginxServer.h"
#include "e2e/RunningUpdater.h"
#include "e2e/SampleSource.h"
#include "e2e/Till.h"
#include "e2e/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A test of update.exe as a till runs it: the sample source published and served by nginx on
// loopback, an X display of its own. Skipped with the reason when a program it needs is
// missing.
class EndToEnd : public testing::Test {
protected:
    EndToEnd() = default;
    // One path of the server answers slowly.
    EndToEnd(std::string slowPath, long slowRate) : slowPath_(std::move(slowPath)), slowRate_(slowRate) {}

    void SetUp() override;

    // A till of its own, its source the web server.
    std::unique_ptr<Till> NewTill(const std::filesystem::path& within = {}) const;

    // Starts the till's updater, presses Enter on its window and runs it to its end.
    RunningUpdater::Ending InstallOffered(const Till& till, const std::vector<std::string>& variables = {}) const;

    // The contents of a till that installed the three updates in one clean run.
    TillContents CleanInstall() const;

    SampleSource source{{.pointOfSale = PointOfSaleStandIn(2), .component = NEW_COMPONENT}};
    std::unique_ptr<NginxServer> nginx;
    XvfbDisplay display;

private:
    std::string slowPath_;
    long slowRate_ = 0;
};
