#include "install/InstallationRulesFixture.h"

#include "update/install/RollbackStore.h"

#include "platform/BootMoves.h"
#include "platform/FileOps.h"
#include "platform/FileVersion.h"
#include "support/SystemText.h"
#include "support/HeldFiles.h"
#include "support/KeptReplacement.h"

namespace fs = std::filesystem;

namespace {

TEST_F(InstallationRulesTest, EachMemberIsLoggedAsItIsPutInPlace)
{
    std::ofstream(program / "app.cfg", std::ios::binary) << "old";
    std::ofstream(program / "held.txt", std::ios::binary) << "old held";
    HoldFileInUse(program / "held.txt");
    std::uint64_t before = clock.Milliseconds();
    InstallPackage({{"app.cfg", "new"},
                    {"readme.txt", "read me"},
                    {"grid.ocx", ComponentBytes(GRID_V1000)},
                    {"held.txt", "new held"}},
                   {MessageAnswer::No});
    ReleaseHeldFiles();
    EXPECT_EQ(DebugLines(), (std::vector<std::string>{"Actualizari nesemnate", "   --> Update: 1-Fixes.upd",
                                                      "Overwrite - app.cfg (Verif.: 10 ms)",
                                                      "Copy - readme.txt", "Copy Dll Win - grid.ocx",
                                                      "Reg Dll Win - grid.ocx", "Move - held.txt (Verif.: 10.000 ms)"}));
    EXPECT_EQ(Read(program / "app.cfg"), "new");
    EXPECT_EQ(Read(program / "readme.txt"), "read me");
    EXPECT_EQ(GetFileVersionText(system / "grid.ocx"), "1.0.0.0");
    EXPECT_FALSE(fs::exists(program / "grid.ocx"));
    // A control goes to the system folder without being loaded first.
    EXPECT_EQ(Registrations(), 1);
    // The held file waited ten seconds, then was left for the next boot.
    EXPECT_GE(clock.Milliseconds() - before, 10000u);
    EXPECT_EQ(Read(program / "held.txt"), "old held");
    EXPECT_EQ(Read(program / "held.txt_temp"), "new held");
    EXPECT_EQ(ReadPendingFileOperations(), KeptReplacement(TextOf(program / "held.txt_temp"), TextOf(program / "held.txt")));
    EXPECT_EQ(RunOnceValue("VentaroUpdate1"), "");
    EXPECT_EQ(view.messages.back().text, "Pentru finalizarea actualizarii este necesara restartarea sistemului !\r\nRestartati?");
    EXPECT_EQ(processes.restarts, 0);
    for (const char* leftover : {"app.cfg_temp", "readme.txt_temp", "grid.ocx_temp", "1-Fixes.upd"})
        EXPECT_FALSE(fs::exists(program / leftover)) << leftover;
}

TEST_F(InstallationRulesTest, HeldComponentsAreRegisteredAtTheNextBoot)
{
    CopyComponent(GRID_V1000, system / "grid.ocx");
    HoldFileInUse(system / "grid.ocx");
    std::ofstream(program / "report.dll", std::ios::binary) << "old";
    HoldFileInUse(program / "report.dll");
    WriteSettings(source.string(), "Log=1\r\n");
    InstallPackage({{"grid.ocx", ComponentBytes(GRID_V1002)}, {"report.dll", ComponentBytes(PLAIN_LIBRARY)}},
                   {MessageAnswer::Yes});
    ReleaseHeldFiles();
    EXPECT_EQ(InstallationLines(), (std::vector<std::string>{"Move Dll - grid.ocx (Verif.: 10.000 ms)",
                                                             "Reg Dll Win - grid.ocx",
                                                             "Move - report.dll (Verif.: 10.000 ms)"}));
    EXPECT_EQ(view.ListLines(Element::List2),
              (std::vector<std::string>{TextOf(system / "grid.ocx"), "report.dll"}));
    EXPECT_EQ(RunOnceValue("OrvexUpdateDll1"), "RegSvr32.exe /s \"" + TextOf(system / "grid.ocx") + "\"" + '\0');
    EXPECT_EQ(RunOnceValue("VentaroUpdate1"), "RegSvr32.exe /s \"" + TextOf(program / "report.dll") + "\"" + '\0');
    std::vector<PendingFileOperation> pending = ReadPendingFileOperations();
    EXPECT_NE(std::find(pending.begin(), pending.end(),
                        PendingFileOperation{TextOf(program / "grid.ocx_temp"), TextOf(system / "grid.ocx")}),
              pending.end());
    EXPECT_NE(std::find(pending.begin(), pending.end(),
                        PendingFileOperation{TextOf(program / "report.dll_temp"), TextOf(program / "report.dll")}),
              pending.end());
    EXPECT_EQ(processes.restarts, 1);
}

struct ComponentCase {
    const char* name;
    const char* installed; // nullptr: none in the system folder
    const char* published;
    std::string version;   // what the system folder holds afterwards
    bool replaced;
};

class ComponentVersions : public InstallationRulesTest, public ::testing::WithParamInterface<ComponentCase> {};

TEST_P(ComponentVersions, OnlyANewerComponentReplacesTheOldAndBothAreRegistered)
{
    if (GetParam().installed)
        CopyComponent(GetParam().installed, system / "grid.ocx");
    InstallPackage({{"grid.ocx", ComponentBytes(GetParam().published)}});
    EXPECT_EQ(GetFileVersionText(system / "grid.ocx"), GetParam().version);
    std::vector<std::string> lines = InstallationLines();
    if (GetParam().replaced)
        EXPECT_EQ(lines.front(), "Overwrite Win - grid.ocx (Verif.: 10 ms)");
    else
        EXPECT_EQ(lines, (std::vector<std::string>{"Reg Dll Win - grid.ocx"}));
    EXPECT_FALSE(fs::exists(program / "grid.ocx_temp"));
    EXPECT_FALSE(fs::exists(program / "grid.ocx"));
    EXPECT_EQ(Registrations(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Components, ComponentVersions,
    ::testing::Values(ComponentCase{"Newer", GRID_V1000, GRID_V1002, "1.0.0.2", true},
                      ComponentCase{"SameVersion", GRID_V1002, GRID_V1002, "1.0.0.2", false},
                      ComponentCase{"Older", GRID_V1002, GRID_V1000, "1.0.0.2", false},
                      ComponentCase{"NewWithoutVersion", GRID_V1000, REGISTERING_COMPONENT, "1.0.0.0", false},
                      ComponentCase{"OldOfVersionZero", GRID_V0, GRID_V1002, "0.0.0.0", false},
                      ComponentCase{"OldWithoutVersion", REGISTERING_COMPONENT, GRID_V1000, "1.0.0.0", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallationRulesTest, RuntimeLibrariesStayInTheProgramFolderUnloaded)
{
    InstallPackage({{"msvcr80.dll", ComponentBytes(REGISTERING_COMPONENT)},
                    {"sub/msvcp80.dll", ComponentBytes(REGISTERING_COMPONENT)},
                    {"plain.dll", ComponentBytes(PLAIN_LIBRARY)}});
    EXPECT_EQ(Registrations(), 0);
    EXPECT_TRUE(fs::exists(program / "msvcr80.dll"));
    EXPECT_TRUE(fs::exists(program / "sub/msvcp80.dll"));
    EXPECT_TRUE(fs::exists(program / "plain.dll"));
    EXPECT_TRUE(fs::is_empty(system));
}

TEST_F(InstallationRulesTest, ComponentsUnderFoldersGetTheirFoldersInTheSystemFolder)
{
    InstallPackage({{"controls/grid.ocx", ComponentBytes(GRID_V1000)}});
    EXPECT_EQ(GetFileVersionText(system / "controls/grid.ocx"), "1.0.0.0");
    EXPECT_EQ(InstallationLines(), (std::vector<std::string>{SystemText("Copy Dll Win - controls/grid.ocx"),
                                                             SystemText("Reg Dll Win - controls/grid.ocx")}));
    EXPECT_EQ(view.Text(Element::Label5), SystemText("Inregistrez: Controls/Grid.ocx"));
}

TEST_F(InstallationRulesTest, AComponentWhoseRegistrationFailsIsInstalledAndTheFailureLogged)
{
    InstallPackage({{"bad.ocx", ComponentBytes(FAILING_COMPONENT)}});
    EXPECT_EQ(Read(system / "bad.ocx"), ComponentBytes(FAILING_COMPONENT));
    EXPECT_EQ(InstallationLines(), (std::vector<std::string>{"Copy Dll Win - bad.ocx", "Reg Dll Win - bad.ocx",
                                                             "Reg Dll Win failed - bad.ocx (DllRegisterServer returned 0x80004005)"}));
}

TEST_F(InstallationRulesTest, LibraryThatRegistersIsAComponentRegisteredTwice)
{
    InstallPackage({{"report.dll", ComponentBytes(REGISTERING_COMPONENT)}});
    EXPECT_TRUE(fs::exists(system / "report.dll"));
    EXPECT_FALSE(fs::exists(program / "report.dll"));
    // Once as it is classified from its temporary place, once in the system folder.
    EXPECT_EQ(Registrations(), 2);
}

TEST_F(InstallationRulesTest, MembersAreNeverWrittenIntoTheRollbackStores)
{
    InstallPackage({{"tmpRollBack/tmpRollBackIndex.log", TextOf(program / "tmpRollBack/x")},
                    {"tmpRollBack.new/x.txt", "x"},
                    {"./tmpRollBack/y.txt", "y"},
                    {"TMPROLLBACK/z.txt", "z"},
                    {"tmpRollBack\\w.txt", "w"},
                    {"fine.txt", "fine"}});
    EXPECT_FALSE(fs::exists(RollbackIndexFile(program)));
    EXPECT_FALSE(fs::exists(program / "tmpRollBack.new/x.txt"));
    // The reader makes a member's folders for its temporary file; nothing stays in them.
    for (const char* folder : {"tmpRollBack", "TMPROLLBACK"})
        EXPECT_TRUE(!fs::exists(program / folder) || fs::is_empty(program / folder)) << folder;
    EXPECT_EQ(Read(program / "fine.txt"), "fine");
    // Not a failed update: it is recorded.
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|d|1-Fixes.upd|x|y\r\n");
}

TEST_F(InstallationRulesTest, TheUpdaterNeverEndsItselfByAMemberName)
{
    std::ofstream(program / "UPDATE.EXE", std::ios::binary) << "old";
    std::ofstream(program / "tool.exe", std::ios::binary) << "old";
    processes.runningNames = {"tool.exe", "update.exe"};
    InstallPackage({{"UPDATE.EXE", "new"}, {"tool.exe", "new"}});
    EXPECT_EQ(std::count(processes.killed.begin(), processes.killed.end(), "tool.exe"), 1);
    EXPECT_EQ(std::count_if(processes.killed.begin(), processes.killed.end(),
                            [](const std::string& name) { return EqualsIgnoringCase(name, "update.exe"); }),
              0);
}

TEST_F(InstallationRulesTest, HeldPointOfSaleProgramIsLeftForTheBootWithoutRecovery)
{
    std::ofstream(program / "Ventaro.exe", std::ios::binary) << "old till";
    HoldFileInUse(program / "Ventaro.exe");
    InstallPackage({{"Ventaro.exe", "new till"}}, {MessageAnswer::No});
    ReleaseHeldFiles();
    EXPECT_EQ(Read(program / "Ventaro.exe"), "old till");
    EXPECT_EQ(Read(program / "Ventaro.exe_temp"), "new till");
    EXPECT_FALSE(fs::exists(program / "Ventaro.exe_temp_exe"));
    EXPECT_TRUE(std::none_of(view.messages.begin(), view.messages.end(),
                             [](const MessageBoxText& message) { return message.title == "Eroare"; }));
}

} // namespace
