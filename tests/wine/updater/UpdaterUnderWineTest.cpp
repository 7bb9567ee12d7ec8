// The Windows update.exe run as a till runs it, under Wine against nginx on loopback: driven
// from outside with the keyboard, its texts read from its controls, and what it leaves for
// the next start carried out by Wine's restart of the prefix.

#include "WineEndToEnd.h"

#include "e2e/FileBytes.h"

#include "support/Eventually.h"

namespace fs = std::filesystem;

namespace {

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

    std::string Program(const std::string& name) const { return till->Read(till->Program() / name); }
    std::string Published(const std::string& name) const { return ReadBytes(source.Work() / "updates" / name); }

    std::unique_ptr<WineTill> till;
};

TEST_F(UpdaterUnderWine, EnterInstallsTheThreeUpdatesOfTheWebServer)
{
    WineUpdater updater(*till);
    std::string texts = updater.Texts("Update ORVEX");
    EXPECT_NE(texts.find("\t3 update-uri disponibile ."), std::string::npos) << texts << updater.Errors();
    EXPECT_NE(texts.find("Casa noua: bonuri fiscale cu TVA, rapoarte Z"), std::string::npos) << texts;
    DrivenUpdater::Ending ending = updater.InstallOffered();
    EXPECT_EQ(ending.end.exitCode, 0) << updater.Errors();
    EXPECT_EQ(ending.boxes, std::vector<std::string> {"Ventaro Update"});

    // Each file as the last update that holds it published it.
    for (const char* name : {"1/Ventaro.exe", "2/Rapoarte/Casier.rpt", "3/preturi.dat", "3/bonuri.dat", "3/Rapoarte/Z.rpt"})
        EXPECT_TRUE(Program(std::string(name).substr(2)) == Published(name)) << name;
    EXPECT_TRUE(SameBytes(till->System() / "grid.ocx", NewComponent()));
    EXPECT_FALSE(fs::exists(till->Program() / "grid.ocx"));
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source.Source() / "index.dat"));
    std::vector<std::string> history = LinesOf(Program("localupdate.log"));
    ASSERT_EQ(history.size(), 3u) << Program("localupdate.log");
    EXPECT_TRUE(history[0].starts_with("1|Rapoarte\\Z.rpt ? Ventaro.exe ? bonuri.dat|")) << history[0];
    EXPECT_TRUE(history[2].starts_with("3|")) << history[2];
    // What the third update replaced is kept for a rollback, in both folders.
    EXPECT_TRUE(Program("tmpRollBack/bonuri.dat") == Published("1/bonuri.dat"));
    EXPECT_TRUE(SameBytes(till->System() / "tmpRollBack/grid.ocx", OldComponent()));
    EXPECT_EQ(LinesOf(till->Read(till->Marks("registered"))).size(), 1u);
    // The new point-of-sale program is started once the run is over.
    EXPECT_TRUE(Eventually([&] { return till->Read(till->Marks("started")).starts_with("Ventaro 2 "); }));
    for (const char* gone : {"index.dat", "updaterun.journal", "1-Casa.upd", "3-Preturi.upd", "Ventaro.exe_temp_exe"})
        EXPECT_FALSE(fs::exists(till->Program() / gone)) << gone;
}

} // namespace
