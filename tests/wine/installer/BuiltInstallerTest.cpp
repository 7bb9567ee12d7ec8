// The installer the Windows build makes, with the build's own programs, under Wine's msiexec.
#include "Installers.h"

#include "e2e/XvfbDisplay.h"

#include "platform/FileVersion.h"
#include "platform/WholeFile.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(BuiltInstaller, PutsTheBuildsProgramsInPlaceAtItsVersionAndTheyStartThere)
{
    FreshPrefix prefix("built");
    ASSERT_TRUE(prefix.Ready());
    ASSERT_EQ(prefix.Msiexec({"/i", WindowsPathOf(BUILT_INSTALLER), "/qn"}).exitCode, 0) << prefix.Log();
    const fs::path folder = prefix.DriveC() / "Ventaro";
    // What MakeMsi.cmake packed: the programs, the DLLs they load, the default settings.
    size_t packed = 0;
    for (const auto& entry : fs::directory_iterator(BUILT_INSTALLER_FILES)) {
        EXPECT_EQ(ReadWholeFile(folder / entry.path().filename()), ReadWholeFile(entry.path())) << entry.path().filename();
        ++packed;
    }
    EXPECT_GE(packed, 5u);
    for (const char* program : {"update.exe", "tillpost.exe", "Barmark.dll"})
        EXPECT_EQ(GetFileVersionText(folder / program), PROJECT_VERSION_TEXT) << program;

    // Without an "App.ini" naming a source the updater ends at once: it found every DLL it
    // needs beside it. Its windows are made on a display of the test's own.
    XvfbDisplay display;
    ASSERT_TRUE(display.Started()) << "Xvfb did not start";
    prefix.EndServer();
    CapturedRun started = prefix.Run(folder / "update.exe", {}, folder, {display.Variable()});
    prefix.EndServer();
    EXPECT_EQ(started.exitCode, 0) << started.errors;
}

} // namespace
