// A Windows till's life under Wine: the build's installer puts the tools in place, the
// installed update.exe installs an update from nginx on loopback (its window driven with keys
// on a display of the test's own), a newer installer upgrades and a removal follows.
#include "Installers.h"

#include "e2e/NginxServer.h"
#include "e2e/XvfbDisplay.h"

#include "platform/FileVersion.h"
#include "platform/WholeFile.h"
#include "support/Eventually.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

namespace fs = std::filesystem;

const std::string UninstallKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The build's version with its third part raised: what the next release would carry.
std::string NextVersion()
{
    std::string version = PROJECT_VERSION_TEXT;
    size_t third = version.find('.', version.find('.') + 1) + 1;
    size_t end = version.find('.', third);
    return version.substr(0, third) + std::to_string(std::stoi(version.substr(third, end - third)) + 1) + version.substr(end);
}

// One update: a newer tillpost.exe and a price list, published as a shop publishes it.
bool PublishOneUpdate(const TempFolder& work, std::string& said)
{
    fs::create_directories(work / "updates/1");
    fs::copy_file(VersionedProgram("1.3.0.0"), work / "updates/1/tillpost.exe");
    work.Write("updates/1/preturi.dat", "preturi 1\r\n");
    work.Write("source.txt", "[update 1]\ndate = 03.02.2025\npackage = 1-Casa.upd\nfolder = updates/1\n");
    CapturedRun run = RunCaptured({MKUPDATESOURCE_PROGRAM, (work / "source.txt").string(), (work / "root").string()}, work.Path());
    said = run.errors;
    return run.exitCode == 0;
}

// Drives update.exe as a cashier does: Enter on its window until the run has begun, then the
// boxes at its end answered (the end of a run with Escape, an error with Enter) until it ends.
// The titles of the boxes it showed.
std::vector<std::string> InstallOffered(ChildProcess& updater, const XvfbDisplay& display, const fs::path& folder)
{
    auto press = [&](const std::string& title, const std::string& key) {
        std::optional<std::string> window = display.WaitForWindow(title, 1);
        return window && display.Client({"xdotool", "windowfocus", "--sync", *window}) &&
               display.Client({"xdotool", "key", "--delay", "40", key});
    };
    auto begun = [&] { return fs::exists(folder / "updaterun.journal") || !updater.Running(); };
    for (int attempt = 0; attempt < 60 && !begun(); ++attempt) {
        press("Update ORVEX", "Return");
        Eventually(begun, std::chrono::seconds(2));
    }
    // Wine takes a while to close a window where no window manager runs: a box answered is
    // waited for to go, so that it is not answered twice.
    auto gone = [&](const std::string& title) {
        std::optional<std::string> found = display.Client({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
        return !updater.Running() || (found && found->empty());
    };
    std::vector<std::string> boxes;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (updater.Running() && std::chrono::steady_clock::now() < deadline) {
        for (const auto& [title, key] : {std::pair {"Ventaro Update", "Escape"}, std::pair {"Eroare", "Return"}}) {
            if (press(title, key)) {
                boxes.push_back(title);
                Eventually([&] { return gone(title); }, std::chrono::seconds(10));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return boxes;
}

TEST(TillUnderWine, InstallsUpdatesFromTheWebUpgradesAndIsRemoved)
{
    FreshPrefix prefix("till");
    ASSERT_TRUE(prefix.Ready());
    ASSERT_EQ(prefix.Msiexec({"/i", WindowsPathOf(BUILT_INSTALLER), "/qn"}).exitCode, 0) << prefix.Log();
    const fs::path folder = prefix.DriveC() / "Ventaro";
    ASSERT_EQ(GetFileVersionText(folder / "update.exe"), PROJECT_VERSION_TEXT);

    TempFolder work;
    std::string said;
    ASSERT_TRUE(PublishOneUpdate(work, said)) << said;
    NginxServer nginx({.root = work / "root"});
    ASSERT_TRUE(nginx.Started()) << nginx.Failure();
    ASSERT_TRUE(ReplaceFileAtomically(folder / "App.ini", "[Update]\r\nAdresaUpdate=" + nginx.SourceUrl() +
                                                               "\r\n[Application Name]\r\nAppNameUpdate=Ventaro.exe\r\n"));

    XvfbDisplay display;
    ASSERT_TRUE(display.Started()) << "Xvfb did not start";
    // Wine's desktop belongs to its server: a fresh one comes up on this display.
    prefix.EndServer();
    ChildProcess updater = prefix.Start(folder / "update.exe", {},
                                        {.output = work / "updater.out", .errors = work / "updater.err", .folder = folder,
                                         .variables = {display.Variable()}});
    std::vector<std::string> boxes = InstallOffered(updater, display, folder);
    ChildEnd end = updater.Wait(std::chrono::seconds(10));
    prefix.EndServer();
    EXPECT_TRUE(end.exitCode.has_value()) << "update.exe did not end";
    EXPECT_EQ(boxes, std::vector<std::string>{"Ventaro Update"}) << work.Read("updater.err");
    EXPECT_EQ(GetFileVersionText(folder / "tillpost.exe"), "1.3.0.0");
    EXPECT_EQ(ReadWholeFile(folder / "preturi.dat"), "preturi 1\r\n");
    EXPECT_EQ(ReadWholeFile(folder / "localupdate.dat"), ReadWholeFile(work / "root/VentaroUpdate/index.dat"));
    const std::vector<std::string> requests = nginx.Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "GET /VentaroUpdate/1-Casa.upd 200"), requests.end());

    // What the till holds now that no installer may take or put back.
    std::vector<std::pair<fs::path, std::optional<std::string>>> kept;
    for (const char* file : {"App.ini", "localupdate.dat", "localupdate.log", "preturi.dat", "tillpost.exe", "tillpost.ini"})
        kept.emplace_back(file, ReadWholeFile(folder / file));
    ASSERT_TRUE(kept[2].second) << "the run wrote no history";

    MadeInstaller newer = MakeInstaller(work.Path(), NextVersion(), BUILT_INSTALLER_FILES);
    ASSERT_EQ(newer.failure, "");
    ASSERT_EQ(prefix.Msiexec({"/i", WindowsPathOf(newer.msi), "/qn"}).exitCode, 0) << prefix.Log();
    for (const auto& [file, bytes] : kept)
        EXPECT_EQ(ReadWholeFile(folder / file), bytes) << file;
    EXPECT_EQ(ReadWholeFile(folder / "update.exe"), ReadWholeFile(fs::path(BUILT_INSTALLER_FILES) / "update.exe"));
    EXPECT_NE(prefix.Registry(UninstallKey).find("DisplayVersion    REG_SZ    " + NextVersion() + "\r\n"), std::string::npos);

    ASSERT_EQ(prefix.Msiexec({"/x", WindowsPathOf(newer.msi), "/qn"}).exitCode, 0) << prefix.Log();
    for (const char* file : {"update.exe", "Barmark.dll"})
        EXPECT_FALSE(fs::exists(folder / file)) << file;
    for (const auto& [file, bytes] : kept)
        EXPECT_EQ(ReadWholeFile(folder / file), bytes) << file;
}

} // namespace
