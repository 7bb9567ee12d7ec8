// update.exe itself, run as a till runs it: on a real X display (Xvfb), typed on through
// XTest, read through accessibility, ended by the session, and started without any display.
// Its ends kill every "update.exe" on the machine, so these tests run alone.

#include "e2e/XvfbDisplay.h"

#include "install/ZipFixture.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

bool Installed(const char* program)
{
    for (const char* folder : {"/usr/bin/", "/usr/local/bin/"})
        if (fs::exists(std::string(folder) + program))
            return true;
    return false;
}

class UpdaterProgram : public testing::Test {
protected:
    UpdaterProgram()
    {
        fs::create_directories(program);
        fs::create_directories(source);
        // Each test has its own copy: the program folder is the folder of the program.
        fs::copy_file(UPDATER_PROGRAM, program / "update.exe");
        WriteSettings(source.string());
        for (auto [number, member, content] : {std::tuple {"12", "Ventaro.dat", "douasprezece"},
                                               std::tuple {"13", "Rapoarte.dat", "treisprezece"}}) {
            FixtureArchive archive {.members = {{.name = member, .content = content}}};
            root.Write(fs::path("source") / ("Update_00" + std::string(number) + ".upd"), BuildArchive(archive).bytes);
        }
        root.Write("source/index.dat",
                   "12|15.12.2024|Update_0012.upd|Corectii la raportul Z^ imprimanta noua|https://ventaro.example/u|1\r\n"
                   "13|20.12.2024|Update_0013.upd|Rapoarte noi||1\r\n");
    }

    void WriteSettings(const std::string& updateSource)
    {
        root.Write("program/App.ini", "[Update]\r\nAdresaUpdate=" + updateSource +
                                          "\r\n[Application Name]\r\nAppNameUpdate=Ventaro.exe\r\n");
    }

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& variables,
                                        const std::vector<std::string>& arguments = {})
    {
        std::vector<std::string> command {(program / "update.exe").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(
            command, ChildSetup{.output = root / "out.txt", .errors = root / "err.txt", .variables = variables});
    }

    bool InProgram(const char* name) const { return fs::exists(program / name); }

    TempFolder root;
    fs::path program = root / "program";
    fs::path source = root / "source";
};

class OnADisplay : public UpdaterProgram {
protected:
    void SetUp() override
    {
        if (!Installed("Xvfb") || !Installed("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool";
        ASSERT_TRUE(display.Started()) << "no X display came up";
    }

    XvfbDisplay display;
};

TEST_F(OnADisplay, EnterInstallsTheOfferedUpdatesAndTheProgramEndsByItself)
{
    std::unique_ptr<ChildProcess> updater = Start({display.Variable()});
    std::optional<std::string> window = display.WaitForWindow("Update ORVEX", 30);
    ASSERT_TRUE(window) << root.Read("err.txt");
    ASSERT_TRUE(display.Client({"xdotool", "windowfocus", "--sync", *window}));
    ASSERT_TRUE(display.Client({"xdotool", "key", "Return"}));
    // The run ends with the box that closes by itself after five seconds.
    EXPECT_EQ(updater->Wait(std::chrono::seconds(60)).exitCode, 0) << root.Read("err.txt");
    EXPECT_EQ(root.Read("program/Ventaro.dat"), "douasprezece");
    EXPECT_EQ(root.Read("program/Rapoarte.dat"), "treisprezece");
    EXPECT_EQ(root.Read("program/localupdate.dat"), root.Read("source/index.dat"));
    EXPECT_FALSE(InProgram("index.dat"));
}

TEST_F(OnADisplay, TheEndOfTheSessionRemovesTheSelfUpdatesFilesAndEnds)
{
    std::unique_ptr<ChildProcess> updater = Start({display.Variable()});
    ASSERT_TRUE(display.WaitForWindow("Update ORVEX", 30)) << root.Read("err.txt");
    root.Write("program/update_new.zip", "zip");
    root.Write("program/updatever.dat", "1.0.0.9");
    updater->Signal(SIGTERM);
    EXPECT_EQ(updater->Wait(std::chrono::seconds(20)).exitCode, 0);
    EXPECT_FALSE(InProgram("update_new.zip"));
    EXPECT_FALSE(InProgram("updatever.dat"));
    // Nothing was installed: the list stays for the next start.
    EXPECT_TRUE(InProgram("index.dat"));
    EXPECT_FALSE(InProgram("Ventaro.dat"));
}

TEST_F(OnADisplay, TheWindowReadsAsItShouldThroughAccessibility)
{
    if (!Installed("dbus-run-session") || !fs::exists("/usr/libexec/at-spi-bus-launcher"))
        GTEST_SKIP() << "needs dbus-run-session and at-spi2-core";
    // python3-gi belongs to the system's own python3.
    ChildProcess reader({"dbus-run-session", "--", "/usr/bin/python3", READ_WINDOW_SCRIPT,
                         (program / "update.exe").string(), display.Name()},
                        {.output = root / "reader.txt", .errors = root / "reader.err", .variables = {display.Variable()}});
    EXPECT_EQ(reader.Wait(std::chrono::seconds(120)).exitCode, 0) << root.Read("reader.txt") << root.Read("reader.err");
    EXPECT_EQ(root.Read("program/Rapoarte.dat"), "treisprezece");
}

TEST_F(UpdaterProgram, WithoutADisplayAnUnreachableSourceEndsQuietly)
{
    WriteSettings((root / "nowhere").string());
    std::unique_ptr<ChildProcess> updater = Start({});
    EXPECT_EQ(updater->Wait(std::chrono::seconds(30)).exitCode, 0);
    EXPECT_EQ(root.Read("err.txt").find("update.exe:"), std::string::npos) << root.Read("err.txt");
}

TEST_F(UpdaterProgram, WithoutADisplayNothingOfferedEndsQuietly)
{
    root.Write("program/localupdate.dat", root.Read("source/index.dat"));
    std::unique_ptr<ChildProcess> updater = Start({});
    EXPECT_EQ(updater->Wait(std::chrono::seconds(30)).exitCode, 0);
    EXPECT_EQ(root.Read("err.txt").find("update.exe:"), std::string::npos) << root.Read("err.txt");
    EXPECT_FALSE(InProgram("index.dat"));
}

TEST_F(UpdaterProgram, WithoutADisplayUpdatesOfferedAreLeftAsExitLeavesThem)
{
    root.Write("program/Ventaro.exe", "#!/bin/true\n");
    fs::permissions(program / "Ventaro.exe", fs::perms::owner_all);
    std::unique_ptr<ChildProcess> updater = Start({});
    EXPECT_EQ(updater->Wait(std::chrono::seconds(30)).exitCode, 0);
    EXPECT_NE(root.Read("err.txt").find("no display"), std::string::npos) << root.Read("err.txt");
    EXPECT_FALSE(InProgram("index.dat"));
    EXPECT_FALSE(InProgram("Ventaro.dat"));
}

} // namespace
