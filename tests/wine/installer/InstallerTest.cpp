// The installer under Wine's msiexec, quiet as a shop runs it: what it puts where, what an
// upgrade keeps and what a removal leaves. Its programs are stand-ins of known versions.
#include "Installers.h"

#include "platform/FileVersion.h"
#include "platform/WholeFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const std::string UninstallKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::vector<std::string> Programs = {"update.exe", "tillpost.exe", "Barmark.dll"};

// What the updater and the shop leave in the program folder, which no installer touches.
const std::vector<std::pair<std::string, std::string>> ShopFiles = {
    {"App.ini", "[Update]\r\nAdresaUpdate=http://127.0.0.1/VentaroUpdate\r\n"},
    {"localupdate.dat", "0|0|0|0|0|0\r\n1|03.02.2025|1-Casa.upd|Casa noua||1\r\n"},
    {"localupdate.log", "1|03.02.2025 10:00|1-Casa.upd|Ventaro.exe\r\n"},
    {"tmpRollBack/tmpRollBackIndex.log", "Ventaro.exe\r\n"},
    {"tmpRollBack/Ventaro.exe", "the point-of-sale program before the update"},
    {"tillpost.ini", "[main]\r\nspeed=19200\r\n"},
};

void WriteShopFiles(const fs::path& folder)
{
    for (const auto& [name, bytes] : ShopFiles) {
        fs::create_directories((folder / name).parent_path());
        ASSERT_TRUE(ReplaceFileAtomically(folder / name, bytes)) << name;
    }
}

void ExpectShopFiles(const fs::path& folder)
{
    for (const auto& [name, bytes] : ShopFiles)
        EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class Installer : public testing::Test {
protected:
    MadeInstaller Make(const std::string& version)
    {
        MadeInstaller made = MakeInstaller(work.Path(), version, VersionedFiles(work.Path(), version));
        EXPECT_EQ(made.failure, "");
        return made;
    }

    TempFolder work;
};

// The installer replaces a program by its version, so each of the build's carries one.
TEST(BuiltPrograms, CarryTheBuildsVersion)
{
    for (const char* program : {"tillpost.exe", "Barmark.dll"})
        EXPECT_EQ(GetFileVersionText(fs::path(WINDOWS_BIN) / program), PROJECT_VERSION_TEXT) << program;
}

TEST_F(Installer, PutsTheProgramsInTheProgramFolderForTheTillsUsersAndRemovesThemAgain)
{
    FreshPrefix prefix("install");
    ASSERT_TRUE(prefix.Ready());
    MadeInstaller installer = Make("1.2.0.0");
    MadeInstaller older = Make("1.1.0.0");
    ASSERT_EQ(installer.failure + older.failure, "");

    // Wine's icacls changes nothing; it says what it was asked on its fixme channel.
    CapturedRun installed = prefix.Msiexec({"/i", WindowsPathOf(installer.msi), "/qn"}, {"WINEDEBUG=fixme+icacls"});
    ASSERT_EQ(installed.exitCode, 0) << prefix.Log();
    const fs::path folder = prefix.DriveC() / "Ventaro";
    for (const std::string& program : Programs) {
        EXPECT_EQ(GetFileVersionText(folder / program), "1.2.0.0") << program;
        EXPECT_EQ(ReadWholeFile(folder / program), ReadWholeFile(VersionedProgram("1.2.0.0"))) << program;
    }
    EXPECT_EQ(ReadWholeFile(folder / "libwinpthread-1.dll"), ReadWholeFile(fs::path(WINDOWS_BIN) / "libwinpthread-1.dll"));
    EXPECT_EQ(ReadWholeFile(folder / "tillpost.ini"), ReadWholeFile(SENDER_SETTINGS));
    EXPECT_NE(installed.errors.find(R"(stub: "C:\\windows\\system32\\icacls.exe" "C:\\Ventaro\\" "/grant" "*S-1-5-32-545:(OI)(CI)M")"),
              std::string::npos)
        << installed.errors;

    std::string entries = prefix.Registry(UninstallKey);
    EXPECT_EQ(Count(entries, "DisplayName    REG_SZ    Ventaro\r\n"), 1u) << entries;
    EXPECT_NE(entries.find("DisplayVersion    REG_SZ    1.2.0.0\r\n"), std::string::npos) << entries;
    EXPECT_NE(entries.find("Publisher    REG_SZ    Ventaro\r\n"), std::string::npos) << entries;
    EXPECT_NE(entries.find("UninstallString    REG_EXPAND_SZ    MsiExec.exe /X{"), std::string::npos) << entries;
    EXPECT_NE(prefix.Registry("HKLM\\Software\\Ventaro").find("ProgramFolder    REG_SZ    C:\\Ventaro\\\r\n"), std::string::npos);

    // An older installer does not go over a newer one.
    EXPECT_NE(prefix.Msiexec({"/i", WindowsPathOf(older.msi), "/qn"}).exitCode, 0);
    EXPECT_EQ(GetFileVersionText(folder / "update.exe"), "1.2.0.0");
    EXPECT_EQ(Count(prefix.Registry(UninstallKey), "DisplayName    REG_SZ    Ventaro\r\n"), 1u);

    WriteShopFiles(folder);
    CapturedRun removed = prefix.Msiexec({"/x", WindowsPathOf(installer.msi), "/qn"});
    ASSERT_EQ(removed.exitCode, 0) << prefix.Log();
    for (const std::string& file : {"update.exe", "tillpost.exe", "Barmark.dll", "libwinpthread-1.dll"})
        EXPECT_FALSE(fs::exists(folder / file)) << file;
    ExpectShopFiles(folder);
    EXPECT_EQ(prefix.Registry(UninstallKey).find("Ventaro"), std::string::npos);
    EXPECT_EQ(prefix.Registry("HKLM\\Software\\Ventaro").find("ProgramFolder"), std::string::npos);
}

TEST_F(Installer, UpgradeKeepsTheShopsFilesAndAProgramAnUpdateMadeNewer)
{
    FreshPrefix prefix("upgrade");
    ASSERT_TRUE(prefix.Ready());
    MadeInstaller older = Make("1.1.0.0");
    MadeInstaller newer = Make("1.2.0.0");
    ASSERT_EQ(older.failure + newer.failure, "");

    ASSERT_EQ(prefix.Msiexec({"/i", WindowsPathOf(older.msi), "/qn", "INSTALLDIR=C:\\Casa\\"}).exitCode, 0) << prefix.Log();
    const fs::path folder = prefix.DriveC() / "Casa";
    ASSERT_EQ(GetFileVersionText(folder / "update.exe"), "1.1.0.0");
    WriteShopFiles(folder);
    // An update replaced tillpost.exe with a newer one.
    fs::copy_file(VersionedProgram("1.3.0.0"), folder / "tillpost.exe", fs::copy_options::overwrite_existing);

    // The upgrade is not told where the programs are: it finds them.
    CapturedRun upgraded = prefix.Msiexec({"/i", WindowsPathOf(newer.msi), "/qn"});
    ASSERT_EQ(upgraded.exitCode, 0) << prefix.Log();
    EXPECT_FALSE(fs::exists(prefix.DriveC() / "Ventaro"));
    EXPECT_EQ(GetFileVersionText(folder / "update.exe"), "1.2.0.0");
    EXPECT_EQ(GetFileVersionText(folder / "Barmark.dll"), "1.2.0.0");
    EXPECT_EQ(GetFileVersionText(folder / "tillpost.exe"), "1.3.0.0");
    ExpectShopFiles(folder);
    std::string entries = prefix.Registry(UninstallKey);
    EXPECT_EQ(Count(entries, "DisplayName    REG_SZ    Ventaro\r\n"), 1u) << entries;
    EXPECT_NE(entries.find("DisplayVersion    REG_SZ    1.2.0.0\r\n"), std::string::npos) << entries;
    // The next upgrade finds the folder too.
    EXPECT_NE(prefix.Registry("HKLM\\Software\\Ventaro").find("ProgramFolder    REG_SZ    C:\\Casa\\\r\n"), std::string::npos);

    // Wine's msiexec, removing the older version, takes the newer one's registration under
    // their upgrade code with it, so it would find no version to refuse or replace after
    // this: the refusal of an older installer is tried on a first installation.

    // Removed, it takes what it put there; the program the update made newer stays, as the
    // Debian package keeps a program an update replaced (Wine's msiexec leaves a file whose
    // version is above the installer's).
    ASSERT_EQ(prefix.Msiexec({"/x", WindowsPathOf(newer.msi), "/qn"}).exitCode, 0) << prefix.Log();
    EXPECT_FALSE(fs::exists(folder / "update.exe"));
    EXPECT_FALSE(fs::exists(folder / "Barmark.dll"));
    EXPECT_EQ(GetFileVersionText(folder / "tillpost.exe"), "1.3.0.0");
    ExpectShopFiles(folder);
}

} // namespace
