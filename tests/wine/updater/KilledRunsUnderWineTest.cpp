// The Windows update.exe killed at a few moments of a run, under Wine, each time followed by
// the start that must finish the job: the till then holds, byte for byte, what a clean
// install of the same updates gives (its program folder, what the updates put into the system
// folder, and what the registry holds for the restart).

#include "WineEndToEnd.h"

#include "e2e/FileBytes.h"
#include "e2e/KillAtFileSize.h"

#include <csignal>

namespace fs = std::filesystem;

namespace {

// A moment seen from outside: the program folder's file of that name holds so many bytes
// (0: the moment it appears).
struct KillMoment {
    const char* name;
    const char* file;
    std::uintmax_t bytes;
};

class KilledRunsUnderWine : public WineEndToEnd, public testing::WithParamInterface<KillMoment> {
protected:
    // The third package, of 1.3 MB, takes two seconds or so to arrive, half a megabyte at once
    // and the rest at that rate, so that the moments in the middle of it are there.
    KilledRunsUnderWine() : WineEndToEnd("/VentaroUpdate/3-Preturi.upd", 512 * 1024) {}
};

// The process killed is Wine's process of update.exe itself, as a power cut or the task
// manager ends it: nothing of it runs after.
TEST_P(KilledRunsUnderWine, TheNextStartFinishesTheJob)
{
    TillContents clean = CleanInstall();
    ASSERT_FALSE(HasFailure());
    std::unique_ptr<WineTill> till = NewTill();
    ASSERT_EQ(till->Failure(), "");
    {
        WineUpdater updater(*till);
        KillAtFileSize watch(till->Program(), GetParam().file, GetParam().bytes, updater.Pid());
        DrivenUpdater::Ending ending = updater.InstallOffered();
        ASSERT_EQ(ending.end.signal, SIGKILL) << GetParam().name << " was not reached";
    }
    // A run killed while it installed or recorded is finished by the next start by itself.
    ASSERT_TRUE(fs::exists(till->Program() / "updaterun.journal"));
    ASSERT_NE(Differences(clean, till->Contents()), "") << "the kill left nothing to finish";
    WineUpdater updater(*till);
    DrivenUpdater::Ending ending = updater.RunToTheEnd();
    EXPECT_EQ(ending.end.exitCode, 0) << "the start after the kill did not end by itself: " << updater.Errors();
    EXPECT_EQ(Differences(clean, till->Contents()), "");
}

const KillMoment Moments[] = {
    {"WithTheThirdPackageHalfThere", "3-Preturi.upd.partial", 700000},
    {"AsThePriceListIsBeingWritten", "preturi.dat_temp", 0},
    {"AsTheComponentIsBeingWritten", "grid.ocx_temp", 0},
    // The history begins once the local list is written, before the rollback copies are kept.
    {"AfterTheRecordingBegan", "localupdate.log", 0},
};

INSTANTIATE_TEST_SUITE_P(Killed, KilledRunsUnderWine, testing::ValuesIn(Moments),
                         [](const testing::TestParamInfo<KillMoment>& info) { return std::string(info.param.name); });

} // namespace
