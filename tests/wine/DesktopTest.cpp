// What the Windows programs show on a desktop, under Wine on an X display of its own: the
// Windows test program that opens the boxes and windows, and drives tillpost.exe's dialogs,
// runs there, with a printer on loopback and one on COM5.

#include "WinePrefix.h"

#include "e2e/XvfbDisplay.h"
#include "tests/tillpost/SenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The frames of the receipt the test dialog sends when no file is chosen.
bool GotTheTestReceipt(SenderFixture& printer)
{
    std::vector<std::string> frames = printer.ReceiptFrames();
    return std::any_of(frames.begin(), frames.end(),
                       [](const std::string& frame) { return frame.find("tSOME TEXT HERE") != std::string::npos; });
}

TEST(Desktop, BoxesAndWindowsShowWhatTheyShould)
{
    XvfbDisplay display;
    ASSERT_TRUE(display.Started()) << "Xvfb did not start";
    ASSERT_TRUE(DesktopPrefix().Ready());
    SenderFixture tcp(SimulatorTransport::Tcp);
    SenderFixture com(SimulatorTransport::Pty);
    // Where the pictures of the dialogs for the documentation go.
    std::filesystem::create_directories(PICTURES_FOLDER);
    // Wine's desktop process belongs to the server: a fresh one comes up on this display.
    ASSERT_TRUE(DesktopPrefix().MapComPort(5, com.SlavePath()));
    CapturedRun run = DesktopPrefix().Run(std::filesystem::path(WINDOWS_BIN) / "desktop_tests.exe", {}, tcp.folder.Path(),
                                   {display.Variable(), "TILLPOST_TEST_TCP=" + tcp.Address(), "TILLPOST_TEST_COM=COM5",
                                    "TILLPOST_PICTURES=" + WindowsPathOf(PICTURES_FOLDER)},
                                   std::chrono::minutes(5));
    DesktopPrefix().EndServer();
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_TRUE(GotTheTestReceipt(tcp));
    EXPECT_TRUE(GotTheTestReceipt(com));
}

} // namespace
