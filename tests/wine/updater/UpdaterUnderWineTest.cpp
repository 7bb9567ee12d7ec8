// The Windows update.exe run as a till runs it, under Wine against nginx on loopback: driven
// from outside with the keyboard, its texts read from its controls, and what it leaves for
// the next start carried out by Wine's restart of the prefix.

#include "WineEndToEnd.h"

#include "e2e/FileBytes.h"
#include "e2e/Installed.h"
#include "e2e/TillOutcomes.h"

#include "support/Eventually.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

bool Shows(const std::string& texts, const std::string& text)
{
    return texts.find(text) != std::string::npos;
}

// Whether one of the lines the window driver printed is the line.
bool ShowsLine(const std::string& texts, const std::string& line)
{
    std::vector<std::string> lines = LinesOf(texts);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class UpdaterUnderWine : public WineEndToEnd {
protected:
    void SetUp() override
    {
        WineEndToEnd::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        till = NewTill();
        ASSERT_EQ(till->Failure(), "");
    }

    // The three updates installed by a run that ended by itself.
    void InstallEverything()
    {
        DrivenUpdater::Ending ending = InstallOffered(*till);
        ASSERT_EQ(ending.end.exitCode, 0) << till->Read(till->Marks("update.err"));
        ASSERT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));
    }

    std::string Program(const std::string& name) const { return till->Read(till->Program() / name); }
    std::string Published(const std::string& name) const { return ReadBytes(source.Work() / "updates" / name); }
    TillOutcomes Outcomes() const
    {
        return {{till->Program(), till->System(), till->Marks("registered").parent_path(), "\\"}, source,
                {OldComponent(), NewComponent()}};
    }

    std::unique_ptr<WineTill> till;
};

TEST_F(UpdaterUnderWine, EnterInstallsTheThreeUpdatesOfTheWebServer)
{
    WineUpdater updater(*till);
    std::string texts = updater.Texts("Update ORVEX");
    EXPECT_TRUE(Shows(texts, "\t3 update-uri disponibile .")) << texts << updater.Errors();
    EXPECT_TRUE(Shows(texts, "Casa noua: bonuri fiscale cu TVA, rapoarte Z")) << texts;
    DrivenUpdater::Ending ending = updater.InstallOffered();
    EXPECT_EQ(ending.end.exitCode, 0) << updater.Errors();
    EXPECT_EQ(ending.boxes, std::vector<std::string> {"Ventaro Update"});

    Outcomes().ExpectTheThreeUpdatesInstalled();
}

TEST_F(UpdaterUnderWine, NothingOfferedStartsThePointOfSaleProgramOnce)
{
    fs::copy_file(source.Source() / "index.dat", till->Program() / "localupdate.dat");
    // The stand-in stays a while, as the sales application does.
    for (int start = 1; start <= 2; ++start) {
        WineUpdater updater(*till, {}, {"VENTARO_POS_SECONDS=60"});
        EXPECT_EQ(updater.End().exitCode, 0) << updater.Errors();
        ASSERT_TRUE(Eventually([&] { return !till->Read(till->Marks("started")).empty(); })) << "start " << start;
    }
    Outcomes().ExpectNothingInstalledAndOneStart();
}

TEST_F(UpdaterUnderWine, ReupdateInstallsTheLastUpdateAgainWithoutRecordingIt)
{
    ASSERT_NO_FATAL_FAILURE(InstallEverything());
    std::string history = Program("localupdate.log");
    std::string list = Program("localupdate.dat");
    WriteBytes(till->Program() / "Rapoarte/Z.rpt", "stricat\n");
    fs::remove(till->Program() / "preturi.dat");
    WineUpdater updater(*till, {"-reupdate"});
    // "Atentie Ventaro se inchide !", answered Da; the run starts by itself.
    ASSERT_TRUE(updater.Answer("Update", {"Return"})) << updater.Errors();
    DrivenUpdater::Ending ending = updater.RunToTheEnd();
    EXPECT_EQ(ending.end.exitCode, 0) << updater.Errors();
    EXPECT_EQ(ending.boxes, std::vector<std::string> {}) << "a reupdate shows no box at its end";
    Outcomes().ExpectTheLastUpdateInstalledAgain(list, history);
}

TEST_F(UpdaterUnderWine, RollbackPutsBackWhatTheLastUpdateReplacedAndTrimsTheLists)
{
    ASSERT_NO_FATAL_FAILURE(InstallEverything());
    std::string list = Program("localupdate.dat");
    std::string history = Program("localupdate.log");
    WineUpdater updater(*till, {"-rollback"});
    ASSERT_TRUE(updater.Answer("Revenire la versiunea anterioara", {"Return"})) << updater.Errors();
    std::string texts;
    ASSERT_TRUE(Eventually([&] {
        texts = updater.Texts("Revenire la versiunea anterioara", 1);
        return Shows(texts, "Revenirea la versiunea anterioara finalizata!");
    }, std::chrono::seconds(30))) << texts;
    ASSERT_TRUE(updater.Answer("Revenire la versiunea anterioara", {"Return"}));
    // It ends as every updater ends after a rollback: all of them are ended, itself last
    // (TerminateProcess with 0).
    EXPECT_EQ(updater.End().exitCode, 0);
    Outcomes().ExpectTheLastUpdateRolledBack(list, history);
}

TEST_F(UpdaterUnderWine, TheInformationWindowShowsTheInstalledUpdates)
{
    ASSERT_NO_FATAL_FAILURE(InstallEverything());
    WineUpdater updater(*till, {"-infoupdate"});
    std::string texts = updater.Texts("Informatii Update Local");
    // The first update is chosen, its files under it.
    EXPECT_TRUE(ShowsLine(texts, "Static\tUpdate Nr.: 1")) << texts << updater.Errors();
    EXPECT_TRUE(ShowsLine(texts, "Static\tData lansare: 03.02.2025")) << texts;
    EXPECT_TRUE(ShowsLine(texts, "Edit\tCasa noua: bonuri fiscale cu TVA, rapoarte Z")) << texts;
    EXPECT_TRUE(ShowsLine(texts, "Static\tVer. " UPDATER_VERSION)) << texts;
    for (const char* update : {"1 - ", "2 - ", "3 - "})
        EXPECT_TRUE(Shows(texts, std::string("item\t") + update)) << update << " in\n" << texts;
    EXPECT_TRUE(ShowsLine(texts, "item\t grid.ocx")) << texts;
    // The tree's keys choose another update.
    ASSERT_TRUE(updater.Answer("Informatii Update Local", {"End"}));
    ASSERT_TRUE(Eventually([&] {
        texts = updater.Texts("Informatii Update Local", 1);
        return ShowsLine(texts, "Static\tUpdate Nr.: 3");
    })) << texts;
    // Closing the window ends the program. Wine's default handling of Alt+F4 closes an
    // overlapped window but not a tool window, as this one is, which Windows closes too: the
    // window is closed as its title bar's close button closes it.
    ASSERT_EQ(till->Drive("close", 10, {"Informatii Update Local"}).exitCode, 0);
    EXPECT_EQ(updater.End().exitCode, 0);
}

TEST_F(UpdaterUnderWine, UpdateLocalInstallsFromAFolderChosenInTheDialog)
{
    nginx->Stop();
    WineUpdater updater(*till, {"-updatelocal"});
    // The settings panel: past Iesire and the typed text to "Actualizare locala", whose tick
    // opens the dialog.
    std::string texts = updater.Texts("Update ORVEX");
    ASSERT_TRUE(updater.Answer("Update ORVEX", {"Tab", "Tab", "Tab", "space"})) << updater.Errors();
    ASSERT_TRUE(updater.Type("Selectati directorul:", WindowsPathOf(source.Source()), 10))
        << "no folder dialog; shown:\n" << till->Drive("shown", 0, {}).output << "before the keys:\n" << texts
        << "after them:\n" << updater.Texts("Update ORVEX");
    ASSERT_TRUE(updater.Answer("Selectati directorul:", {"Return"}));
    ASSERT_TRUE(updater.Gone("Selectati directorul:"));
    // Enter no longer starts the run once a key was typed; the access key of Update does.
    ASSERT_TRUE(updater.StartRun({"alt+u"}));
    DrivenUpdater::Ending ending = updater.RunToTheEnd();
    EXPECT_EQ(ending.end.exitCode, 0) << updater.Errors();
    EXPECT_TRUE(Program("preturi.dat") == Published("3/preturi.dat"));
    EXPECT_TRUE(SameBytes(till->System() / "grid.ocx", NewComponent()));
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));
    EXPECT_EQ(LinesOf(Program("localupdate.log")).size(), 3u);
}

TEST_F(UpdaterUnderWine, ANewerUpdaterTakesOverTheNameAndGoesOn)
{
    ASSERT_TRUE(source.Publish({.updater = NewerUpdater()})) << source.Errors();
    WineUpdater updater(*till);
    // The installed one starts the newer and ends.
    EXPECT_EQ(updater.End().exitCode, 0) << updater.Errors();
    ASSERT_EQ(till->Drive("answer", 60, {"Update ORVEX", "Return"}).exitCode, 0) << "the newer updater showed no window";
    // The box at the end of its run, closed rather than waited for.
    till->Drive("answer", 60, {"Ventaro Update", "Escape"});
    EXPECT_EQ(till->Drive("ended", 60, {"update.exe"}).exitCode, 0) << "an updater still runs";
    EXPECT_TRUE(Program("update.exe") == ReadBytes(NewerUpdater()));
    for (const char* gone : {"Update_New.exe", "update_new.zip", "updatever.dat"})
        EXPECT_FALSE(fs::exists(till->Program() / gone)) << gone;
    EXPECT_TRUE(Program("preturi.dat") == Published("3/preturi.dat"));
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));
}

TEST_F(UpdaterUnderWine, ARaisedRevisionIsInstalledAgainWhenTheQuestionIsAnsweredYes)
{
    ASSERT_NO_FATAL_FAILURE(InstallEverything());
    ASSERT_TRUE(source.Publish({.thirdRevision = 2, .pricesEdition = "2"})) << source.Errors();
    WineUpdater updater(*till);
    std::string texts = updater.Texts("Ventaro Update");
    EXPECT_TRUE(Shows(texts, "Aveti update-uri disponibile . Doriti descarcarea lor ?")) << texts << updater.Errors();
    EXPECT_TRUE(Shows(texts, "Button\t&Da")) << texts;
    ASSERT_TRUE(updater.Answer("Ventaro Update", {"Return"}));
    EXPECT_EQ(updater.End().exitCode, 0) << updater.Errors();
    EXPECT_TRUE(Program("preturi.dat") == SampleSource::Prices("2"));
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));
    EXPECT_TRUE(LinesOf(Program("localupdate.dat")).back().ends_with("|2"));
    // A revision pass writes no history.
    EXPECT_EQ(LinesOf(Program("localupdate.log")).size(), 3u);
}

// The component held open by another program without delete sharing, as a program using it
// holds it: the updater leaves it for the next start of the system and asks for a restart.
// Wine's restart of the prefix (wineboot -r) stands in for the restart of Windows: it carries
// out the delayed moves and then the RunOnce values, as Windows does at its next start.
TEST_F(UpdaterUnderWine, AHeldComponentIsLeftForTheRestartWhichReplacesAndRegistersIt)
{
    auto holder = std::make_unique<ChildProcess>(
        std::vector<std::string> {WineLoader, Helper("window_driver.exe").string(), "hold", "600",
                                  "C:\\windows\\system32\\grid.ocx"},
        ChildSetup {.output = till->Marks("holder.out"), .errors = till->Marks("holder.err"), .variables = till->Variables()});
    ASSERT_TRUE(Eventually([&] { return till->Read(till->Marks("holder.out")).starts_with("held"); }, std::chrono::seconds(30)))
        << till->Read(till->Marks("holder.err"));
    WineUpdater updater(*till);
    ASSERT_TRUE(updater.StartRun()) << updater.Errors();
    // Ten seconds go by before it is left for the restart; the restart is refused.
    std::string texts = updater.Texts("Ventaro Update", 90);
    EXPECT_TRUE(Shows(texts, "Pentru finalizarea actualizarii este necesara restartarea sistemului !")) << texts;
    EXPECT_TRUE(ShowsLine(texts, "Button\t&Da")) << texts;
    EXPECT_TRUE(ShowsLine(texts, "Button\t&Nu")) << texts;
    ASSERT_TRUE(updater.Answer("Ventaro Update", {"Escape"})) << updater.Errors();
    EXPECT_EQ(updater.End().exitCode, 0);
    EXPECT_TRUE(SameBytes(till->System() / "grid.ocx", OldComponent()));
    EXPECT_TRUE(SameBytes(till->Program() / "grid.ocx_temp", NewComponent()));
    const std::string sessionManager = "HKLM\\System\\CurrentControlSet\\Control\\Session Manager";
    const std::string runOnce = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    EXPECT_TRUE(Shows(till->RegistryValues(sessionManager, "PendingFileRenameOperations"), "REG_MULTI_SZ"));
    EXPECT_TRUE(Shows(till->RegistryValues(runOnce), "OrvexUpdateDll1")) << till->RegistryValues(runOnce);
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));

    holder.reset();
    CapturedRun restart = till->Restart();
    EXPECT_EQ(restart.exitCode, 0) << restart.errors;
    EXPECT_TRUE(SameBytes(till->System() / "grid.ocx", NewComponent()));
    EXPECT_FALSE(fs::exists(till->Program() / "grid.ocx_temp"));
    EXPECT_FALSE(Shows(till->RegistryValues(runOnce), "OrvexUpdateDll1")) << till->RegistryValues(runOnce);
    EXPECT_EQ(till->RegistryValues(sessionManager, "PendingFileRenameOperations"), "");
    EXPECT_NE(till->Read(till->Marks("registered")), "");
}

class SignedSourceUnderWine : public UpdaterUnderWine {
protected:
    void SetUp() override
    {
        UpdaterUnderWine::SetUp();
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

TEST_F(SignedSourceUnderWine, ASignedSourceIsInstalled)
{
    DrivenUpdater::Ending ending = InstallOffered(*till);
    EXPECT_EQ(ending.end.exitCode, 0);
    EXPECT_TRUE(Program("preturi.dat") == Published("3/preturi.dat"));
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));
    EXPECT_FALSE(Shows(Program("UpdateDebugger.log"), "Semnatura invalida")) << Program("UpdateDebugger.log");
    EXPECT_FALSE(Shows(Program("UpdateDebugger.log"), "Actualizari nesemnate")) << Program("UpdateDebugger.log");
}

TEST_F(SignedSourceUnderWine, APackageAlteredAfterSigningIsRefusedAndOfferedAgain)
{
    fs::path package = source.Source() / "3-Preturi.upd";
    std::string bytes = ReadBytes(package);
    bytes[bytes.size() / 2] ^= 0x01;
    WriteBytes(package, bytes);
    DrivenUpdater::Ending ending = InstallOffered(*till);
    EXPECT_EQ(ending.end.exitCode, 0);
    EXPECT_EQ(ending.boxes, std::vector<std::string> {"Eroare"}) << "Eroare extractare !";
    EXPECT_TRUE(Shows(Program("UpdateDebugger.log"), "Semnatura invalida: 3-Preturi.upd")) << Program("UpdateDebugger.log");
    Outcomes().ExpectTheThirdUpdateRefused();

    // Signed again as it is now, it is offered and installed at the next start.
    ASSERT_TRUE(source.Publish({.signingKey = source.SigningKey()})) << source.Errors();
    ending = InstallOffered(*till);
    EXPECT_EQ(ending.end.exitCode, 0);
    EXPECT_TRUE(Program("preturi.dat") == Published("3/preturi.dat"));
    EXPECT_EQ(LinesOf(Program("localupdate.log")).size(), 3u);
}

} // namespace
