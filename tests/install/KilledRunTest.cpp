#include "startup/UpdaterFixture.h"

#include "support/SystemText.h"
#include "support/ChildProcess.h"
#include "support/Preloaded.h"
#include "support/TempFolder.h"

#include "platform/FileOps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>
#include <map>

namespace fs = std::filesystem;

namespace {

// A till's folders before an update run of three updates: the program folder with the
// old files, the system folder with an old component, the source with the packages, and a
// registry store of its own.
class Workstation {
public:
    Workstation()
    {
        for (const char* folder : {"program/sub", "system", "source", "registry"})
            fs::create_directories(root / folder);
        Write("program/a.txt", "a1");
        Write("program/sub/b.txt", "b1");
        Write("program/Ventaro.exe", "till 1");
        Write("program/localupdate.dat", "0|0|0|0|0|0\r\n");
        Write("program/localupdate.log", "0|old.txt|01.01.2020  10:00:00|1 KB\r\n");
        Write("program/App.ini", "[Update]\r\nAdresaUpdate=" + TextOf(root / "source") +
                                     "\r\n[Application Name]\r\nAppNameUpdate=Ventaro.exe\r\n");
        fs::copy_file(GRID_V1000, root / "system/grid.ocx");
        WritePackage(root / "source/1-First.upd", {{"a.txt", "a2"}, {"c.txt", "c2"}});
        WritePackage(root / "source/2-Second.upd",
                                     {{"sub/b.txt", "b2"}, {"Ventaro.exe", "till 2", 0755}});
        WritePackage(root / "source/3-Third.upd",
                                     {{"a.txt", "a3"}, {"sub/b.txt", "b3"}, {"grid.ocx", Bytes(GRID_V1002)}, {"d.txt", "d3"}});
        Write("source/index.dat", "1|d|1-First.upd|x|y\r\n2|d|2-Second.upd|x|y\r\n3|d|3-Third.upd|x|y\r\n");
    }

    // Runs the updater once in these folders; nothing when it was killed.
    std::optional<int> Start(const std::vector<std::string>& variables = {})
    {
        std::vector<std::string> environment = {"VENTARO_SYSTEM_DIR=" + TextOf(root / "system"),
                                                "VENTARO_REGISTRY_DIR=" + TextOf(root / "registry")};
        environment.insert(environment.end(), variables.begin(), variables.end());
        ChildSetup setup{.output = root / "out.txt", .errors = root / "errors.txt", .variables = environment};
        return RunProgram({UPDATE_RUN_CHILD, TextOf(root / "program")}, setup, std::chrono::seconds(60)).exitCode;
    }

    std::optional<int> StartAndKill(const std::string& variable)
    {
        std::vector<std::string> variables = PreloadVariables(KILL_AT_RENAME);
        variables.push_back(variable);
        return Start(variables);
    }

    // Every file of the till's folders with its permission bits and its bytes, this till's
    // folder named ROOT in them, and large files by their hash.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const char* folder : {"program", "system", "registry"}) {
            for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
                if (!entry.is_regular_file())
                    continue;
                std::string bytes = Read(entry.path());
                for (size_t at; (at = bytes.find(root.Path().string())) != std::string::npos;)
                    bytes.replace(at, root.Path().string().size(), "ROOT");
                if (bytes.size() > 200)
                    bytes = "hash " + std::to_string(std::hash<std::string>{}(bytes));
                files[fs::relative(entry.path(), root.Path()).string()] =
                    std::to_string(*FilePermissions(entry.path())) + ":" + bytes;
            }
        }
        return files;
    }

    static std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempFolder root;

private:
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }

    static std::string Bytes(const char* file) { return Read(file); }
};

// Each moment is one kill; the start after it must finish the job.
void ExpectEveryKillFinished(const std::string& killVariable, long moments, long step,
                             const std::map<std::string, std::string>& clean)
{
    for (long moment = 1; moment <= moments; moment += step) {
        Workstation till;
        EXPECT_EQ(till.StartAndKill(killVariable + "=" + std::to_string(moment)), std::nullopt)
            << killVariable << " " << moment << " was not reached";
        ASSERT_EQ(till.Start(), std::optional<int>(0)) << killVariable << " " << moment;
        std::map<std::string, std::string> after = till.Snapshot();
        if (after == clean)
            continue;
        // The folders outlive the test, to be looked at.
        fs::path kept = fs::temp_directory_path() / ("ventaro-killed-" + std::to_string(getpid()) + "-" + std::to_string(moment));
        fs::copy(till.root.Path(), kept, fs::copy_options::recursive);
        EXPECT_EQ(after, clean) << "killed at " << killVariable << " " << moment << "; its folders are kept in " << kept;
        return;
    }
}

class KilledRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Workstation reference;
        ASSERT_EQ(reference.Start(), std::optional<int>(0)) << Workstation::Read(reference.root / "errors.txt");
        clean = reference.Snapshot();
    }

    std::map<std::string, std::string> clean;
};

TEST_F(KilledRunTest, ACleanRunInstallsTheThreeUpdates)
{
    EXPECT_EQ(clean.at("program/a.txt"), "420:a3");
    EXPECT_EQ(clean.at("program/Ventaro.exe"), "493:till 2");
    EXPECT_EQ(clean.at("program/tmpRollBack/a.txt"), "420:a2");
    EXPECT_EQ(clean.at("program/localupdate.dat").substr(4), "1|d|1-First.upd|x|y\r\n2|d|2-Second.upd|x|y\r\n3|d|3-Third.upd|x|y\r\n");
    EXPECT_EQ(clean.count("program/updaterun.journal"), 0u);
    EXPECT_TRUE(clean.contains("system/tmpRollBack/grid.ocx"));
}

TEST_F(KilledRunTest, KilledJustBeforeAnyRenameTheNextStartFinishesTheJob)
{
    Workstation counting;
    fs::path count = counting.root / "count.txt";
    ASSERT_EQ(counting.StartAndKill("VENTARO_RENAME_COUNT=" + count.string()), std::optional<int>(0));
    long renames = std::stol(Workstation::Read(count));
    ASSERT_GT(renames, 10);
    ExpectEveryKillFinished("VENTARO_KILL_AT_RENAME", renames, 1, clean);
}

TEST_F(KilledRunTest, KilledWhileHandlingWindowEventsTheNextStartFinishesTheJob)
{
    Workstation counting;
    fs::path count = counting.root / "count.txt";
    ASSERT_EQ(counting.Start({"VENTARO_PUMP_COUNT=" + count.string()}), std::optional<int>(0));
    long pumps = std::stol(Workstation::Read(count));
    ASSERT_GT(pumps, 10);
    ExpectEveryKillFinished("VENTARO_KILL_AT_PUMP", pumps, std::max(1L, pumps / 25), clean);
}

// What a preloaded library saw a run flush and rename, in order: "fsync PATH", "syncfs
// DEVICE", "rename FROM TO".
std::vector<std::vector<std::string>> FlushesAndRenames(Workstation& till, const std::vector<std::string>& variables)
{
    fs::path log = till.root / "flushes.txt";
    std::vector<std::string> preload = PreloadVariables(FLUSH_RECORDER);
    preload.push_back("VENTARO_FLUSH_LOG=" + log.string());
    preload.insert(preload.end(), variables.begin(), variables.end());
    EXPECT_EQ(till.Start(preload), std::optional<int>(0));
    std::vector<std::vector<std::string>> calls;
    std::istringstream lines(Workstation::Read(log));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() > 1)
            calls.push_back(fields);
    }
    return calls;
}

bool Names(const std::string& path, const fs::path& file)
{
    return fs::weakly_canonical(path) == fs::weakly_canonical(file);
}

// After the rename that put the file in place (at "placed") and before the one at "before":
// a flush of its file system, or of the file and its folder.
bool FlushedBetween(const std::vector<std::vector<std::string>>& calls, size_t placed, size_t before,
                    const fs::path& file)
{
    struct stat status {};
    if (stat(file.c_str(), &status) != 0)
        return false;
    bool fileSynced = false, folderSynced = false;
    for (size_t at = placed + 1; at < before; ++at) {
        const std::vector<std::string>& call = calls[at];
        if (call[0] == "syncfs" && call[1] == std::to_string(status.st_dev))
            return true;
        fileSynced = fileSynced || (call[0] == "fsync" && Names(call[1], file));
        folderSynced = folderSynced || (call[0] == "fsync" && Names(call[1], file.parent_path()));
    }
    return fileSynced && folderSynced;
}

// A power cut must not leave a list that says "installed" over files with lost bytes.
TEST(PowerCut, TheInstalledFilesAreOnTheDiskBeforeTheLocalListNamesThem)
{
    Workstation till;
    std::vector<std::vector<std::string>> calls = FlushesAndRenames(till, {});
    fs::path local = till.root / "program/localupdate.dat";
    auto recorded = std::find_if(calls.begin(), calls.end(),
                                 [&](const auto& call) { return call[0] == "rename" && Names(call.at(2), local); });
    ASSERT_NE(recorded, calls.end());
    size_t listRenamed = static_cast<size_t>(recorded - calls.begin());
    for (const char* member : {"program/a.txt", "program/c.txt", "program/sub/b.txt", "program/Ventaro.exe",
                               "program/d.txt", "system/grid.ocx"}) {
        fs::path file = till.root / member;
        std::optional<size_t> placed;
        for (size_t at = 0; at < listRenamed; ++at)
            if (calls[at][0] == "rename" && Names(calls[at].at(2), file))
                placed = at;
        ASSERT_TRUE(placed) << member << " was never renamed into place";
        EXPECT_TRUE(FlushedBetween(calls, *placed, listRenamed, file)) << member;
    }
}

TEST(PowerCut, APackageWhoseFilesCannotBeFlushedIsNotRecorded)
{
    Workstation till;
    FlushesAndRenames(till, {"VENTARO_FAIL_SYNCFS=1"});
    EXPECT_EQ(Workstation::Read(till.root / "program/localupdate.dat"), "0|0|0|0|0|0\r\n");
    EXPECT_EQ(Workstation::Read(till.root / "program/localupdate.log"), "0|old.txt|01.01.2020  10:00:00|1 KB\r\n");
}

} // namespace
