#include "e2e/TillOutcomes.h"

#include "e2e/FileBytes.h"

#include "support/Eventually.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

std::string TillOutcomes::Program(const std::string& name) const
{
    return ReadBytes(till_.program / name);
}

std::string TillOutcomes::Published(const std::string& name) const
{
    return ReadBytes(source_.Work() / "updates" / name);
}

std::string TillOutcomes::Mark(const std::string& name) const
{
    return ReadBytes(till_.marks / name);
}

void TillOutcomes::ExpectTheThreeUpdatesInstalled() const
{
    for (const char* name : {"1/Ventaro.exe", "2/Rapoarte/Casier.rpt", "3/preturi.dat", "3/bonuri.dat", "3/Rapoarte/Z.rpt"})
        EXPECT_TRUE(Program(std::string(name).substr(2)) == Published(name)) << name;
    EXPECT_TRUE(SameBytes(till_.system / "grid.ocx", components_.updated));
    EXPECT_FALSE(fs::exists(till_.program / "grid.ocx"));
    EXPECT_EQ(Program("localupdate.dat"), ReadBytes(source_.Source() / "index.dat"));
    std::vector<std::string> history = LinesOf(Program("localupdate.log"));
    ASSERT_EQ(history.size(), 3u) << Program("localupdate.log");
    EXPECT_TRUE(history[0].starts_with("1|Rapoarte" + till_.separator + "Z.rpt ? Ventaro.exe ? bonuri.dat|")) << history[0];
    EXPECT_TRUE(history[2].starts_with("3|")) << history[2];
    // What the third update replaced is kept for a rollback, in both folders.
    EXPECT_TRUE(Program("tmpRollBack/bonuri.dat") == Published("1/bonuri.dat"));
    EXPECT_TRUE(SameBytes(till_.system / "tmpRollBack/grid.ocx", components_.old));
    EXPECT_EQ(LinesOf(Mark("registered")).size(), 1u);
    // The new point-of-sale program is started once the run is over.
    EXPECT_TRUE(Eventually([&] { return Mark("started").starts_with("Ventaro 2 "); }));
    for (const char* gone : {"index.dat", "updaterun.journal", "1-Casa.upd", "3-Preturi.upd", "Ventaro.exe_temp_exe"})
        EXPECT_FALSE(fs::exists(till_.program / gone)) << gone;
}

void TillOutcomes::ExpectNothingInstalledAndOneStart() const
{
    EXPECT_EQ(LinesOf(Mark("started")).size(), 1u) << Mark("started");
    EXPECT_TRUE(Mark("started").starts_with("Ventaro 1 "));
    EXPECT_FALSE(fs::exists(till_.program / "index.dat"));
    EXPECT_FALSE(fs::exists(till_.program / "localupdate.log"));
}

void TillOutcomes::ExpectTheLastUpdateInstalledAgain(const std::string& list, const std::string& history) const
{
    EXPECT_TRUE(Program("Rapoarte/Z.rpt") == Published("3/Rapoarte/Z.rpt"));
    EXPECT_TRUE(Program("preturi.dat") == Published("3/preturi.dat"));
    EXPECT_EQ(Program("localupdate.dat"), list);
    EXPECT_EQ(Program("localupdate.log"), history);
    EXPECT_FALSE(fs::exists(till_.program / "localupdate.bak"));
}

void TillOutcomes::ExpectTheLastUpdateRolledBack(const std::string& list, const std::string& history) const
{
    EXPECT_TRUE(Program("bonuri.dat") == Published("1/bonuri.dat"));
    EXPECT_TRUE(Program("Rapoarte/Z.rpt") == Published("2/Rapoarte/Z.rpt"));
    EXPECT_TRUE(SameBytes(till_.system / "grid.ocx", components_.old));
    EXPECT_EQ(Program("localupdate.dat"), FirstLines(list, 2));
    EXPECT_EQ(Program("localupdate.log"), FirstLines(history, 2));
    EXPECT_FALSE(fs::exists(till_.program / "tmpRollBack/tmpRollBackIndex.log"));
    EXPECT_FALSE(fs::exists(till_.system / "tmpRollBack/tmpRollBackIndex.log"));
    // The put-back component is registered again, and the point-of-sale program started.
    EXPECT_EQ(LinesOf(Mark("registered")).size(), 2u);
    EXPECT_TRUE(Eventually([&] { return LinesOf(Mark("started")).size() == 2; }));
}

void TillOutcomes::ExpectTheThirdUpdateRefused() const
{
    EXPECT_FALSE(fs::exists(till_.program / "preturi.dat"));
    EXPECT_TRUE(SameBytes(till_.system / "grid.ocx", components_.old));
    EXPECT_EQ(Program("localupdate.dat"), FirstLines(ReadBytes(source_.Source() / "index.dat"), 2));
    EXPECT_EQ(LinesOf(Program("localupdate.log")).size(), 2u);
}
