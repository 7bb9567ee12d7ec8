#include "install/InstallationRulesFixture.h"

#include "support/HeldFiles.h"

namespace fs = std::filesystem;

// The stand-in for files in use on POSIX holds names, whether a file has them yet or not: the
// new file of the point-of-sale program is held before the package is extracted. Windows
// holds only files that are open.

namespace {

TEST_F(InstallationRulesTest, PointOfSaleProgramIsRecoveredFromItsSafetyCopy)
{
    // Its new file cannot be moved into place: the safety copy is.
    HoldFileInUse(program / "Ventaro.exe_temp");
    InstallPackage({{"ventaro.EXE", "new till"}});
    ReleaseHeldFiles();
    EXPECT_EQ(Read(program / "ventaro.EXE"), "new till");
    EXPECT_FALSE(fs::exists(program / "ventaro.EXE_temp_exe"));
}

TEST_F(InstallationRulesTest, PointOfSaleProgramWithoutSafetyCopyRestartsTheUpdater)
{
    HoldFileInUse(program / "Ventaro.exe_temp");
    HoldFileInUse(program / "Ventaro.exe_temp_exe");
    Publish({{"1|d|1-Fixes.upd|x|y", {{"Ventaro.exe", "new till"}}}});
    ASSERT_FALSE(Start());
    std::optional<ProcessStopped> stopped = PressUpdate();
    ReleaseHeldFiles();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(view.messages.back(), (MessageBoxText{"Eroare", MessageIcon::Error, MessageButtons::Ok,
                                                    "Extractarea (Orvex) a esuat!\r\nRepornesc update ..."}));
    EXPECT_EQ(processes.started, (std::vector<fs::path>{program / "update.exe"}));
    // Nothing of the run is recorded: the same update is offered at the restart.
    EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");
}

} // namespace
