#include "tillpost/Settings.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Linux has no COM names: section "ports" stands in for them, and /dev/ttyS for the rest.
TEST(ComNames, AreTheSettingsPortsElseTheUartOfThatIndex)
{
    TempFolder folder;
    folder.Write("tillpost.ini", "[ports]\nCOM4=" + (folder / "missing").string() + "\n");
    SenderSettings settings(folder / "tillpost.ini");
    EXPECT_EQ(settings.PortDevice(4), (folder / "missing").string());
    EXPECT_EQ(settings.PortDevice(2), "/dev/ttyS1");
}

} // namespace
