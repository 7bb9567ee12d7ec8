// update.exe run as a till runs it, against nginx on loopback, on an X display of its own:
// driven from outside with the keyboard, its texts read as a screen reader reads them, and
// what it leaves for the next boot carried out by ventaro-boot.

#include "e2e/AccessibilityBus.h"
#include "e2e/EndToEnd.h"
#include "e2e/FileBytes.h"
#include "e2e/Installed.h"
#include "e2e/Mounts.h"
#include "e2e/TillOutcomes.h"

#include "support/Eventually.h"

#include <csignal>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Ends the point-of-sale stand-ins the till noted, which outlive the updater.
void EndPointOfSalePrograms(const Till& till)
{
    for (const std::string& line : LinesOf(till.Read(till.Marks("started"))))
        if (size_t blank = line.rfind(' '); blank != std::string::npos)
            kill(std::stoi(line.substr(blank + 1)), SIGKILL);
}

class UpdaterRuns : public EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        till = NewTill();
    }

    void TearDown() override
    {
        if (till)
            EndPointOfSalePrograms(*till);
    }

    // The three updates installed by a run that ended by itself.
    void InstallEverything()
    {
        RunningUpdater::Ending ending = InstallOffered(*till);
        ASSERT_EQ(ending.end.exitCode, 0) << till->Read(till->Marks("update.err"));
        ASSERT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));
    }

    std::string Program(const std::string& name) const { return till->Read(till->Program() / name); }
    std::string Published(const std::string& name) const { return ReadBytes(source.Work() / "updates" / name); }
    std::string Store() const { return till->Read(till->Registry() / "HKEY_LOCAL_MACHINE.reg"); }
    TillOutcomes Outcomes() const
    {
        return {{till->Program(), till->System(), till->Marks("registered").parent_path(), "/"}, source,
                {OLD_COMPONENT, NEW_COMPONENT}};
    }

    // ventaro-boot run as the next boot runs it, for this till's folders.
    ChildEnd Boot() const
    {
        return RunProgram({BOOT_PROGRAM}, {.output = till->Marks("boot.out"), .errors = till->Marks("boot.err"),
                                           .variables = till->Variables()},
                          std::chrono::seconds(30));
    }

    std::unique_ptr<Till> till;
};

TEST_F(UpdaterRuns, EnterInstallsTheThreeUpdatesOfTheWebServer)
{
    AccessibilityBus bus;
    if (!bus.Started())
        GTEST_SKIP() << "needs dbus-daemon and at-spi2-core";
    RunningUpdater updater(*till, display, {}, bus.Variables());
    ASSERT_TRUE(updater.Window("Update ORVEX")) << updater.Errors();
    EXPECT_TRUE(bus.Shows(updater.Pid(), display.Name(), "label\t3 update-uri disponibile .")) << bus.Texts(updater.Pid(), display.Name());
    EXPECT_TRUE(bus.Shows(updater.Pid(), display.Name(), "Casa noua: bonuri fiscale cu TVA, rapoarte Z"));
    RunningUpdater::Ending ending = updater.InstallOffered();
    EXPECT_EQ(ending.end.exitCode, 0) << updater.Errors();
    EXPECT_EQ(ending.boxes, std::vector<std::string> {"Ventaro Update"});

    Outcomes().ExpectTheThreeUpdatesInstalled();
}

TEST_F(UpdaterRuns, NothingOfferedStartsThePointOfSaleProgramOnce)
{
    fs::copy_file(source.Source() / "index.dat", till->Program() / "localupdate.dat");
    // The stand-in stays a while, as the sales application does.
    for (int start = 1; start <= 2; ++start) {
        RunningUpdater updater(*till, display, {}, {"VENTARO_POS_SECONDS=60"});
        EXPECT_EQ(updater.End().exitCode, 0) << updater.Errors();
        ASSERT_TRUE(Eventually([&] { return !till->Read(till->Marks("started")).empty(); })) << "start " << start;
    }
    Outcomes().ExpectNothingInstalledAndOneStart();
}

TEST_F(UpdaterRuns, ReupdateInstallsTheLastUpdateAgainWithoutRecordingIt)
{
    ASSERT_NO_FATAL_FAILURE(InstallEverything());
    std::string history = Program("localupdate.log");
    std::string list = Program("localupdate.dat");
    std::ofstream(till->Program() / "Rapoarte/Z.rpt") << "stricat\n";
    fs::remove(till->Program() / "preturi.dat");
    RunningUpdater updater(*till, display, {"-reupdate"});
    // "Atentie Ventaro se inchide !", answered Da; the run starts by itself.
    ASSERT_TRUE(updater.Answer("Update", {"Return"})) << updater.Errors();
    RunningUpdater::Ending ending = updater.RunToTheEnd();
    EXPECT_EQ(ending.end.exitCode, 0) << updater.Errors();
    EXPECT_EQ(ending.boxes, std::vector<std::string> {}) << "a reupdate shows no box at its end";
    Outcomes().ExpectTheLastUpdateInstalledAgain(list, history);
}

TEST_F(UpdaterRuns, RollbackPutsBackWhatTheLastUpdateReplacedAndTrimsTheLists)
{
    ASSERT_NO_FATAL_FAILURE(InstallEverything());
    std::string list = Program("localupdate.dat");
    std::string history = Program("localupdate.log");
    AccessibilityBus bus;
    if (!bus.Started())
        GTEST_SKIP() << "needs dbus-daemon and at-spi2-core";
    RunningUpdater updater(*till, display, {"-rollback"}, bus.Variables());
    ASSERT_TRUE(updater.Answer("Revenire la versiunea anterioara", {"Return"})) << updater.Errors();
    ASSERT_TRUE(bus.Shows(updater.Pid(), display.Name(), "Revenirea la versiunea anterioara finalizata!"))
        << bus.Texts(updater.Pid(), display.Name());
    ASSERT_TRUE(updater.Answer("Revenire la versiunea anterioara", {"Return"}));
    // It ends as every updater ends after a rollback: all of them are killed.
    EXPECT_EQ(updater.End().signal, SIGKILL);
    Outcomes().ExpectTheLastUpdateRolledBack(list, history);
}

TEST_F(UpdaterRuns, RollbackOfAHeldComponentAsksForARestartAndTheBootPutsItBack)
{
    ASSERT_NO_FATAL_FAILURE(InstallEverything());
    HeldFile held(till->System() / "grid.ocx");
    if (!held.Mounted())
        GTEST_SKIP() << "a file in use is one bound over itself here: " << held.Failure();
    RunningUpdater updater(*till, display, {"-rollback"});
    ASSERT_TRUE(updater.Answer("Revenire la versiunea anterioara", {"Return"})) << updater.Errors();
    // Four seconds go by before the component is left for the boot; the restart is refused.
    ASSERT_TRUE(updater.Answer("Revenire la versiunea anterioara", {"Escape"}, 60));
    EXPECT_EQ(updater.End().signal, SIGKILL);
    EXPECT_TRUE(Program("bonuri.dat") == Published("1/bonuri.dat"));
    EXPECT_TRUE(SameBytes(till->System() / "grid.ocx", NEW_COMPONENT));
    EXPECT_NE(Store().find("PendingFileRenameOperations"), std::string::npos) << Store();
    EXPECT_NE(Store().find("\"VentaroUpdate1\"=\"RegSvr32.exe /s \\\"" + (till->System() / "grid.ocx").string()),
              std::string::npos)
        << Store();

    held.Release();
    ChildEnd boot = Boot();
    EXPECT_EQ(boot.exitCode, 0) << till->Read(till->Marks("boot.err"));
    EXPECT_TRUE(SameBytes(till->System() / "grid.ocx", OLD_COMPONENT));
    EXPECT_EQ(Store().find("PendingFileRenameOperations\"=hex(7):"), std::string::npos) << Store();
    EXPECT_EQ(Store().find("VentaroUpdate1"), std::string::npos) << Store();
    // Registered by the run that installed it, then by the boot.
    EXPECT_EQ(LinesOf(till->Read(till->Marks("registered"))).size(), 2u);
}

TEST_F(UpdaterRuns, AHeldComponentIsLeftForTheBootWhichReplacesAndRegistersIt)
{
    HeldFile held(till->System() / "grid.ocx");
    if (!held.Mounted())
        GTEST_SKIP() << "a file in use is one bound over itself here: " << held.Failure();
    RunningUpdater updater(*till, display);
    ASSERT_TRUE(updater.StartRun()) << updater.Errors();
    // Ten seconds go by before it is left for the boot; the restart is refused.
    ASSERT_TRUE(updater.Answer("Ventaro Update", {"Escape"}, 90)) << updater.Errors();
    EXPECT_EQ(updater.End().exitCode, 0);
    EXPECT_TRUE(SameBytes(till->System() / "grid.ocx", OLD_COMPONENT));
    EXPECT_TRUE(SameBytes(till->Program() / "grid.ocx_temp", NEW_COMPONENT));
    EXPECT_NE(Store().find("\"OrvexUpdateDll1\""), std::string::npos) << Store();
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));

    held.Release();
    ChildEnd boot = Boot();
    EXPECT_EQ(boot.exitCode, 0) << till->Read(till->Marks("boot.err"));
    EXPECT_TRUE(SameBytes(till->System() / "grid.ocx", NEW_COMPONENT));
    EXPECT_FALSE(fs::exists(till->Program() / "grid.ocx_temp"));
    EXPECT_EQ(Store().find("OrvexUpdateDll1"), std::string::npos) << Store();
    EXPECT_EQ(Store().find("PendingFileRenameOperations\"=hex(7):"), std::string::npos) << Store();
    EXPECT_NE(till->Read(till->Marks("registered")), "");
}

TEST_F(UpdaterRuns, TheInformationWindowShowsTheInstalledUpdates)
{
    ASSERT_NO_FATAL_FAILURE(InstallEverything());
    AccessibilityBus bus;
    if (!bus.Started())
        GTEST_SKIP() << "needs dbus-daemon and at-spi2-core";
    RunningUpdater updater(*till, display, {"-infoupdate"}, bus.Variables());
    ASSERT_TRUE(updater.Window("Informatii Update Local")) << updater.Errors();
    EXPECT_TRUE(bus.Shows(updater.Pid(), display.Name(), "Data lansare: 03.02.2025")) << bus.Texts(updater.Pid(), display.Name());
    std::string texts = bus.Texts(updater.Pid(), display.Name());
    for (const char* update : {"1 - ", "2 - ", "3 - "})
        EXPECT_NE(texts.find(std::string("\t") + update), std::string::npos) << update << " in\n" << texts;
    kill(updater.Pid(), SIGTERM);
    EXPECT_EQ(updater.End().exitCode, 0);
}

TEST_F(UpdaterRuns, UpdateLocalInstallsFromAFolderChosenInTheDialog)
{
    nginx->Stop();
    RunningUpdater updater(*till, display, {"-updatelocal"});
    // The settings panel: past Iesire and the typed text to "Actualizare locala", whose tick
    // opens the dialog.
    ASSERT_TRUE(updater.Answer("Update ORVEX", {"Tab", "Tab", "Tab", "space"})) << updater.Errors();
    ASSERT_TRUE(updater.Type("Selectati directorul:", source.Source().string(), 10)) << "no folder dialog";
    ASSERT_TRUE(updater.Answer("Selectati directorul:", {"Return"}));
    ASSERT_TRUE(updater.Gone("Selectati directorul:"));
    // Enter no longer starts the run once a key was typed; the access key of Update does.
    ASSERT_TRUE(updater.StartRun({"alt+u"}));
    RunningUpdater::Ending ending = updater.RunToTheEnd();
    EXPECT_EQ(ending.end.exitCode, 0) << updater.Errors();
    EXPECT_TRUE(Program("preturi.dat") == Published("3/preturi.dat"));
    EXPECT_TRUE(SameBytes(till->System() / "grid.ocx", NEW_COMPONENT));
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));
    EXPECT_EQ(LinesOf(Program("localupdate.log")).size(), 3u);
}

TEST_F(UpdaterRuns, ANewerUpdaterTakesOverTheNameAndGoesOn)
{
    ASSERT_TRUE(source.Publish({.updater = NEWER_UPDATER_PROGRAM})) << source.Errors();
    RunningUpdater updater(*till, display);
    // The installed one starts the newer and ends.
    EXPECT_EQ(updater.End().exitCode, 0) << updater.Errors();
    std::optional<std::string> window = display.WaitForWindow("Update ORVEX", 60);
    ASSERT_TRUE(window) << "the newer updater showed no window";
    ASSERT_TRUE(display.Client({"xdotool", "windowfocus", "--sync", *window}));
    ASSERT_TRUE(display.Client({"xdotool", "key", "Return"}));
    // The box at the end of its run, closed rather than waited for.
    if (std::optional<std::string> box = display.WaitForWindow("Ventaro Update", 60)) {
        display.Client({"xdotool", "windowfocus", "--sync", *box});
        display.Client({"xdotool", "key", "Escape"});
    }
    std::vector<pid_t> running;
    EXPECT_TRUE(Eventually([&] {
        running = ProcessesRunningFrom(till->Program());
        return running.empty();
    }, std::chrono::seconds(60)));
    for (pid_t left : running)
        kill(left, SIGKILL);
    EXPECT_EQ(Program("update.exe"), ReadBytes(NEWER_UPDATER_PROGRAM));
    for (const char* gone : {"Update_New.exe", "update_new.zip", "updatever.dat"})
        EXPECT_FALSE(fs::exists(till->Program() / gone)) << gone;
    EXPECT_TRUE(Program("preturi.dat") == Published("3/preturi.dat"));
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));
}

TEST_F(UpdaterRuns, ARaisedRevisionIsInstalledAgainWhenTheQuestionIsAnsweredYes)
{
    ASSERT_NO_FATAL_FAILURE(InstallEverything());
    ASSERT_TRUE(source.Publish({.thirdRevision = 2, .pricesEdition = "2"})) << source.Errors();
    AccessibilityBus bus;
    if (!bus.Started())
        GTEST_SKIP() << "needs dbus-daemon and at-spi2-core";
    RunningUpdater updater(*till, display, {}, bus.Variables());
    ASSERT_TRUE(updater.Window("Ventaro Update")) << updater.Errors();
    EXPECT_TRUE(bus.Shows(updater.Pid(), display.Name(), "Aveti update-uri disponibile . Doriti descarcarea lor ?"))
        << bus.Texts(updater.Pid(), display.Name());
    ASSERT_TRUE(updater.Answer("Ventaro Update", {"Return"}));
    EXPECT_EQ(updater.End().exitCode, 0) << updater.Errors();
    EXPECT_TRUE(Program("preturi.dat") == SampleSource::Prices("2"));
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));
    EXPECT_TRUE(LinesOf(Program("localupdate.dat")).back().ends_with("|2"));
    // A revision pass writes no history.
    EXPECT_EQ(LinesOf(Program("localupdate.log")).size(), 3u);
}

class SignedWebSource : public UpdaterRuns {
protected:
    void SetUp() override
    {
        UpdaterRuns::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!Installed("minisign"))
            GTEST_SKIP() << "needs minisign";
        std::optional<std::string> publicKey = source.PublishSigned();
        ASSERT_TRUE(publicKey) << source.Errors();
        // The debug list goes to "UpdateDebugger.log" at the end of a run.
        till->WriteSettings(nginx->SourceUrl(), "CheiePublica=" + *publicKey + "\r\nLog=1\r\n");
    }
};

TEST_F(SignedWebSource, ASignedSourceIsInstalled)
{
    RunningUpdater::Ending ending = InstallOffered(*till);
    EXPECT_EQ(ending.end.exitCode, 0);
    EXPECT_TRUE(Program("preturi.dat") == Published("3/preturi.dat"));
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));
    EXPECT_EQ(Program("UpdateDebugger.log").find("Semnatura invalida"), std::string::npos) << Program("UpdateDebugger.log");
}

TEST_F(SignedWebSource, APackageAlteredAfterSigningIsRefusedAndOfferedAgain)
{
    fs::path package = source.Source() / "3-Preturi.upd";
    std::string bytes = ReadBytes(package);
    bytes[bytes.size() / 2] ^= 0x01;
    std::ofstream(package, std::ios::binary) << bytes;
    RunningUpdater::Ending ending = InstallOffered(*till);
    EXPECT_EQ(ending.end.exitCode, 0);
    EXPECT_EQ(ending.boxes, std::vector<std::string> {"Eroare"}) << "Eroare extractare !";
    EXPECT_NE(Program("UpdateDebugger.log").find("Semnatura invalida: 3-Preturi.upd"), std::string::npos)
        << Program("UpdateDebugger.log");
    Outcomes().ExpectTheThirdUpdateRefused();

    // Signed again as it is now, it is offered and installed at the next start.
    ASSERT_TRUE(source.Publish({.signingKey = source.SigningKey()})) << source.Errors();
    ending = InstallOffered(*till);
    EXPECT_EQ(ending.end.exitCode, 0);
    EXPECT_TRUE(Program("preturi.dat") == Published("3/preturi.dat"));
    EXPECT_EQ(LinesOf(Program("localupdate.log")).size(), 3u);
}

} // namespace
