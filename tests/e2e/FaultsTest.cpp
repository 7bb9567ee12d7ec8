// update.exe against faults of the network, of the disk and of its own process, each time
// followed by the start that must finish the job: the till then holds, byte for byte, what a
// clean install of the same updates gives, so that nothing was lost (no old file gone without
// its new version, no list or history cut short, no update recorded twice).

#include "e2e/EndToEnd.h"
#include "e2e/FileBytes.h"
#include "e2e/KillAtFileSize.h"
#include "e2e/Mounts.h"

#include "support/Eventually.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

namespace fs = std::filesystem;

namespace {

// A killed run's moment, chosen from outside: just before the updater's Nth rename (a file's
// new version put in place, a list or journal replaced), or the moment a file of the program
// folder holds so many bytes (a package arriving, a member being written).
struct KillMoment {
    std::string name;
    long rename = 0;
    std::string file{};
    std::uintmax_t bytes = 0;
};

// The moments a package arrives and a member is written, then renames spread evenly from the
// first to the last of a run.
std::vector<KillMoment> Moments(const std::vector<KillMoment>& watched, long renames, size_t count)
{
    std::vector<KillMoment> moments(watched.begin(), watched.begin() + std::min(watched.size(), count));
    size_t left = count - moments.size();
    for (size_t i = 0; i < left; ++i) {
        long rename = left == 1 ? renames : 1 + static_cast<long>(i) * (renames - 1) / static_cast<long>(left - 1);
        moments.push_back({"before rename " + std::to_string(rename) + " of " + std::to_string(renames), rename});
    }
    return moments;
}

// What kills the updater just before a rename, loaded into it.
std::vector<std::string> RenameKiller(const std::string& variable)
{
    std::string sanitizer = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    return {"LD_PRELOAD=" KILL_AT_RENAME, "ASAN_OPTIONS=" + sanitizer + ":verify_asan_link_order=0", variable};
}

class Faults : public EndToEnd {
protected:
    // The third package, of 1.3 MB, takes two seconds or so to arrive, half a megabyte at once
    // and the rest at that rate, so that the moments in the middle of it are there.
    Faults() : EndToEnd("/VentaroUpdate/3-Preturi.upd", 512 * 1024) {}

    // A start after a failed or killed run: a killed run is finished by the updater itself,
    // anything else is offered again and installed with Enter.
    RunningUpdater::Ending FinishTheJob(const Till& till) const
    {
        bool killedRunLeft = fs::exists(till.Program() / "updaterun.journal");
        RunningUpdater updater(till, display);
        return killedRunLeft ? updater.RunToTheEnd() : updater.InstallOffered();
    }

    void ExpectCleanInstall(const Till& till, const TillContents& clean, const std::string& after) const
    {
        RunningUpdater::Ending ending = FinishTheJob(till);
        EXPECT_EQ(ending.end.exitCode, 0) << "the start after " << after << " did not end by itself";
        EXPECT_EQ(Differences(clean, till.Contents()), "") << "after " << after;
    }

    // A run that failed at the update named left a whole record of what it installed before.
    void ExpectRecordedBefore(const Till& till, int failedUpdate) const
    {
        std::vector<std::string> published = LinesOf(ReadBytes(source.Source() / "index.dat"));
        std::vector<std::string> local = LinesOf(till.Read(till.Program() / "localupdate.dat"));
        std::vector<std::string> history = LinesOf(till.Read(till.Program() / "localupdate.log"));
        EXPECT_EQ(local, std::vector<std::string>(published.begin(), published.begin() + failedUpdate - 1));
        ASSERT_EQ(history.size(), static_cast<size_t>(failedUpdate - 1)) << till.Read(till.Program() / "localupdate.log");
        for (int number = 1; number < failedUpdate; ++number)
            EXPECT_TRUE(history[number - 1].starts_with(std::to_string(number) + "|")) << history[number - 1];
        EXPECT_FALSE(fs::exists(till.Program() / "updaterun.journal"));
    }

    // The program folder on a small disk with the room given after the till's own files; a
    // run fails at the third update, a run after the disk was made larger completes.
    void ExpectFullDiskFailsCleanly(std::uint64_t room)
    {
        TillContents clean = CleanInstall();
        TempFolder folder;
        SmallDisk disk(folder / "program", 256 << 20);
        if (!disk.Mounted())
            GTEST_SKIP() << "the full disk is a small tmpfs here: " << disk.Failure();
        std::unique_ptr<Till> till = NewTill(folder.Path());
        ASSERT_TRUE(disk.Resize(disk.UsedBytes() + room));
        RunningUpdater::Ending ending = InstallOffered(*till);
        EXPECT_EQ(ending.end.exitCode, 0);
        EXPECT_EQ(ending.boxes, std::vector<std::string> {"Eroare"}) << "Eroare extractare !";
        ExpectRecordedBefore(*till, 3);
        ASSERT_TRUE(disk.Resize(256 << 20));
        ExpectCleanInstall(*till, clean, "a full disk");
        if (!HasFailure())
            return;
        disk.KeepCopy();
        folder.Keep();
        std::cout << "The till's folders are kept in " << folder.Path().string() << " (the small disk's as program.kept)\n";
    }

    // Kills a run at each moment; the start after it must finish the job.
    void ExpectEveryKillFinished(size_t count, const std::vector<KillMoment>& watched)
    {
        std::unique_ptr<Till> reference = NewTill();
        fs::path countFile = reference->Marks("renames");
        ASSERT_EQ(InstallOffered(*reference, RenameKiller("VENTARO_RENAME_COUNT=" + countFile.string())).end.exitCode, 0);
        TillContents clean = reference->Contents();
        long renames = std::stol(ReadBytes(countFile));
        ASSERT_GT(renames, 20);
        for (const KillMoment& moment : Moments(watched, renames, count)) {
            std::unique_ptr<Till> till = NewTill();
            {
                std::vector<std::string> variables;
                if (moment.rename > 0)
                    variables = RenameKiller("VENTARO_KILL_AT_RENAME=" + std::to_string(moment.rename));
                RunningUpdater updater(*till, display, {}, variables);
                std::unique_ptr<KillAtFileSize> watch;
                if (!moment.file.empty())
                    watch = std::make_unique<KillAtFileSize>(till->Program(), moment.file, moment.bytes, updater.Pid());
                RunningUpdater::Ending ending = updater.InstallOffered();
                ASSERT_EQ(ending.end.signal, SIGKILL) << moment.name << " was not reached";
            }
            ExpectCleanInstall(*till, clean, "a kill " + moment.name);
            if (HasFailure())
                return;
        }
    }
};

TEST_F(Faults, TheServerStoppingInTheMiddleOfAPackageFailsTheRunAndTheNextOneResumesIt)
{
    TillContents clean = CleanInstall();
    std::unique_ptr<Till> till = NewTill();
    {
        RunningUpdater updater(*till, display);
        ASSERT_TRUE(updater.StartRun());
        ASSERT_TRUE(Eventually([&] {
            std::error_code error;
            return fs::file_size(till->Program() / "3-Preturi.upd.partial", error) >= 700000 && !error;
        }, std::chrono::seconds(30)));
        nginx->Stop();
        RunningUpdater::Ending ending = updater.RunToTheEnd();
        EXPECT_EQ(ending.end.exitCode, 0);
        EXPECT_EQ(ending.boxes, std::vector<std::string> {"Eroare"}) << "Eroare extractare !";
    }
    ExpectRecordedBefore(*till, 3);
    EXPECT_TRUE(fs::exists(till->Program() / "3-Preturi.upd.partial"));
    ASSERT_TRUE(nginx->Start()) << nginx->Failure();
    ExpectCleanInstall(*till, clean, "the server stopped");
    std::vector<std::string> requests = nginx->Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "GET /VentaroUpdate/3-Preturi.upd 206"), requests.end())
        << "the rest of the package was not asked for alone";
}

TEST_F(Faults, APackageAnsweredWith404FailsTheRunAndIsInstalledWhenItIsThere)
{
    TillContents clean = CleanInstall();
    fs::path package = source.Source() / "2-Rapoarte.upd";
    fs::rename(package, source.Work() / "2-Rapoarte.upd");
    std::unique_ptr<Till> till = NewTill();
    RunningUpdater::Ending ending = InstallOffered(*till);
    EXPECT_EQ(ending.end.exitCode, 0);
    EXPECT_EQ(ending.boxes, std::vector<std::string> {"Eroare"}) << "Eroare extractare !";
    ExpectRecordedBefore(*till, 2);
    std::vector<std::string> requests = nginx->Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "GET /VentaroUpdate/2-Rapoarte.upd 404"), requests.end());
    fs::rename(source.Work() / "2-Rapoarte.upd", package);
    ExpectCleanInstall(*till, clean, "a package answered with 404");
}

TEST_F(Faults, AFullProgramFolderFailsTheRunCleanlyAndALaterRunWithSpaceCompletes)
{
    // Room for the first two updates, not for the third's package.
    ExpectFullDiskFailsCleanly(1024 * 1024);
}

// Room for the third's package too, not for its price list: the files of the third update
// before it are in place when the run fails, and the run that installs it whole still keeps
// the files as they were before the first attempt for a rollback.
TEST_F(Faults, AFullProgramFolderInTheMiddleOfAPackageLosesNoRollbackCopy)
{
    ExpectFullDiskFailsCleanly(1800 * 1024);
}

TEST_F(Faults, KilledAtFiveMomentsTheNextStartFinishesTheJob)
{
    ExpectEveryKillFinished(5, {{"with the third package half there", 0, "3-Preturi.upd.partial", 700000},
                                {"as the price list is being written", 0, "preturi.dat_temp", 0}});
}

class LongFaults : public Faults {};

TEST_F(LongFaults, KilledAtTwentyMomentsTheNextStartFinishesTheJob)
{
    ExpectEveryKillFinished(20, {{"with the third package half there", 0, "3-Preturi.upd.partial", 700000},
                                 {"with the third package nearly there", 0, "3-Preturi.upd.partial", 1200000},
                                 {"as the receipts data is being written", 0, "bonuri.dat_temp", 0},
                                 {"as the component is being written", 0, "grid.ocx_temp", 0},
                                 {"as the price list is being written", 0, "preturi.dat_temp", 0}});
}

} // namespace
