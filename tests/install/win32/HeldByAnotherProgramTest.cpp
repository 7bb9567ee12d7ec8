#include "install/UpdateRunFixture.h"

#include "platform/BootMoves.h"
#include "platform/FileVersion.h"
#include "platform/Process.h"

#include "support/win32/OtherProgramHolding.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

bool Pending(const PendingFileOperation& operation)
{
    std::vector<PendingFileOperation> pending = ReadPendingFileOperations();
    return std::find(pending.begin(), pending.end(), operation) != pending.end();
}

// The installation's tests run in a Wine prefix of their own: the restart (wineboot -r, what
// Windows does at its next start) carries out what they leave for the boot there alone.
TEST_F(UpdateRunTest, FilesAnotherProgramHoldsAreReplacedAndRegisteredAtTheRestart)
{
    std::ofstream(program / "held.dat", std::ios::binary) << "old held";
    CopyComponent(GRID_V1000, system / "grid.ocx");
    Publish({{"7|d|7-Fixes.upd|x|y",
              {{"a.txt", "a7"}, {"held.dat", "new held"}, {"grid.ocx", ComponentBytes(GRID_V1002)}}}});
    ASSERT_FALSE(Start());
    OtherProgramHolding data(FILE_HOLDER, program / "held.dat");
    OtherProgramHolding component(FILE_HOLDER, system / "grid.ocx");
    ASSERT_TRUE(data.Holds());
    ASSERT_TRUE(component.Holds());
    view.answers = {MessageAnswer::No};
    ASSERT_TRUE(PressUpdate());

    EXPECT_TRUE(Shown(RestartQuestion));
    EXPECT_EQ(processes.restarts, 0);
    EXPECT_EQ(Read(program / "a.txt"), "a7");
    EXPECT_EQ(Read(program / "held.dat"), "old held");
    EXPECT_TRUE(Pending({TextOf(program / "held.dat_temp"), TextOf(program / "held.dat")}));
    EXPECT_TRUE(Pending({TextOf(program / "grid.ocx_temp"), TextOf(system / "grid.ocx")}));
    EXPECT_EQ(RunOnceValue("OrvexUpdateDll1"), "RegSvr32.exe /s \"" + TextOf(system / "grid.ocx") + "\"" + '\0');
    EXPECT_EQ(Read(program / "localupdate.dat"), Read(source / "index.dat"));
    int registered = Registrations();

    data.LetGo();
    component.LetGo();
    ASSERT_EQ(RunToEnd({"wineboot.exe", "-r"}), 0);

    EXPECT_EQ(Read(program / "held.dat"), "new held");
    EXPECT_FALSE(fs::exists(program / "held.dat_temp"));
    EXPECT_EQ(GetFileVersionText(system / "grid.ocx"), "1.0.0.2");
    EXPECT_FALSE(fs::exists(program / "grid.ocx_temp"));
    EXPECT_EQ(Registrations(), registered + 1);
    EXPECT_EQ(RunOnceValue("OrvexUpdateDll1"), "");
    EXPECT_TRUE(ReadPendingFileOperations().empty());
}

} // namespace
