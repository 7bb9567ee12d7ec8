// What the Windows programs show on a desktop, under Wine on an X display of its own: the
// Windows test program that opens the boxes and windows and reads them back runs there.

#include "WinePrefix.h"

#include "e2e/XvfbDisplay.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(Desktop, BoxesAndWindowsShowWhatTheyShould)
{
    XvfbDisplay display;
    ASSERT_TRUE(display.Started()) << "Xvfb did not start";
    ASSERT_TRUE(Prefix().Ready());
    // Wine's desktop process belongs to the server: a fresh one comes up on this display.
    Prefix().EndServer();
    TempFolder folder;
    CapturedRun run = Prefix().Run(std::filesystem::path(WINDOWS_BIN) / "desktop_tests.exe", {}, folder.Path(),
                                   {display.Variable()});
    Prefix().EndServer();
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
}

} // namespace
