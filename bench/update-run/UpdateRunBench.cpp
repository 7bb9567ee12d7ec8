// Installs one package of 1,000 files (about 50 MB) from a small sendfile server on 127.0.0.1
// with the whole update run (the updater's start, then the click of Update) behind a window
// that shows nothing, and in turns fetches and extracts the same package with curl -s -o and
// unzip -o -q; prints the median times, the ratio to the peer tools and where the run's time
// goes. First into a program folder that holds none of the files, then, for the record, over
// a folder holding older versions of all of them, where every member replaces a file and
// leaves a rollback copy (the peer tools then overwrite the same older files).
//
//   bench_update_run [runs]      (5 runs by default)

#include "bench/Median.h"
#include "bench/SampleFiles.h"
#include "bench/SendfileServer.h"
#include "bench/update-run/QuietView.h"
#include "bench/update-run/StandInProcesses.h"

#include "update/install/Installation.h"
#include "update/install/UpdateRun.h"
#include "update/startup/StartupDriver.h"

#include "platform/EventPump.h"
#include "platform/Process.h"
#include "platform/SpecialFolder.h"

#include "support/ChildProcess.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using Moment = std::chrono::steady_clock::time_point;

const std::string PackageName = "1-Big.upd";
// The package's number equals the count of the list: the newest update, which keeps
// rollback copies of what it replaces.
const std::string ServerIndex = "1|d|" + PackageName + "|x|y\r\n";

// Texts the run shows as it passes from one phase to the next.
const std::string DownloadShown = "Descarc update ...";
const std::string ExtractionShown = "Dezarhivez update ...";
const std::string InstalledShown = "Total 1 din 1";

const char* const PhaseNames[] = {"start (Form_Load)", "preparation of the run", "package download",
                                  "extraction and installation", "recording and end"};
constexpr size_t PhaseCount = std::size(PhaseNames);

double SecondsBetween(Moment from, Moment to)
{
    return std::chrono::duration<double>(to - from).count();
}

struct Scenario {
    const char* label;
    bool olderPresent;
};

struct UpdaterRun {
    double seconds = 0;
    std::vector<double> phases;
    long long pumps = 0;
    long long viewCalls = 0;
    size_t kills = 0;
    std::string failure;
};

struct PeerRun {
    double curlSeconds = 0;
    double unzipSeconds = 0;
    std::string failure;
};

struct Figures {
    std::vector<double> updater, peer, curl, unzip;
    std::vector<std::vector<double>> phases = std::vector<std::vector<double>>(PhaseCount);
    long long pumps = 0;
    long long viewCalls = 0;
    size_t kills = 0;
};

class Bench {
public:
    explicit Bench(const TempFolder& root) : root_(root) {}

    bool Prepare();
    std::string Source() const { return server_->Url("/VentaroUpdate"); }
    const std::string& PackageUrl() const { return packageUrl_; }
    long long FileBytes() const { return fileBytes_; }
    double PackageMegabytes() const { return static_cast<double>(fs::file_size(Served() / PackageName)) / 1e6; }

    UpdaterRun RunUpdater(bool olderPresent) const;
    PeerRun RunPeer(bool olderPresent) const;

private:
    fs::path Served() const { return root_ / "served" / "VentaroUpdate"; }
    void FreshFolder(const fs::path& folder, bool olderPresent) const;
    std::string Check(const fs::path& folder, bool rollbackCopies) const;

    const TempFolder& root_;
    std::vector<std::pair<fs::path, std::uintmax_t>> newFiles_;
    std::unique_ptr<SendfileServer> server_;
    std::string packageUrl_;
    long long fileBytes_ = 0;
};

// The package's files in three folders: what the package installs, the older versions, and
// the package itself on the server beside the list.
bool Bench::Prepare()
{
    // Two in five files are text: a 50 MB package of 1,000 files of about 70 KB.
    SampleFiles files{.count = 1000, .baseBytes = 46 * 1024, .spreadBytes = 47 * 1024, .seed = 11, .textOfFive = 2};
    fileBytes_ = WriteSampleFiles(root_ / "new", files);
    files.seed = 12;
    WriteSampleFiles(root_ / "old", files);
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "new"))
        if (entry.is_regular_file())
            newFiles_.emplace_back(fs::relative(entry.path(), root_ / "new"), entry.file_size());
    fs::create_directories(Served());
    root_.Write("served/CheckInternet.txt", "ok");
    root_.Write("served/VentaroUpdate/index.dat", ServerIndex);
    if (RunProgram({"zip", "-q", "-r", (Served() / PackageName).string(), "."}, {.folder = root_ / "new"}).exitCode != 0) {
        std::fputs("bench_update_run: zip failed\n", stderr);
        return false;
    }
    fs::create_directories(root_ / "system");
    fs::create_directories(root_ / "registry");
    server_ = std::make_unique<SendfileServer>(root_ / "served", root_.Path());
    if (!server_->Started()) {
        std::fputs("bench_update_run: the server did not start\n", stderr);
        return false;
    }
    packageUrl_ = server_->Url("/VentaroUpdate/" + PackageName);
    return true;
}

// The folder as a run finds it, its earlier writes on the disk so that no run pays for
// another's.
void Bench::FreshFolder(const fs::path& folder, bool olderPresent) const
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (olderPresent)
        fs::copy(root_ / "old", folder, fs::copy_options::recursive);
    sync();
}

// Every file of the package in place with its size, and with a rollback copy when asked;
// empty when all is well.
std::string Bench::Check(const fs::path& folder, bool rollbackCopies) const
{
    std::error_code error;
    for (const auto& [file, size] : newFiles_) {
        if (fs::file_size(folder / file, error) != size || error)
            return "wrong or missing " + file.string();
        if (rollbackCopies && !fs::exists(folder / "tmpRollBack" / file, error))
            return "no rollback copy of " + file.string();
    }
    return {};
}

UpdaterRun Bench::RunUpdater(bool olderPresent) const
{
    fs::path program = root_ / "program";
    FreshFolder(program, olderPresent);
    std::ofstream(program / "App.ini", std::ios::binary)
        << "[Update]\r\nAdresaUpdate=" << Source() << "\r\n[Application Name]\r\nAppNameUpdate=Ventaro.exe\r\n";
    // Present, so that the start shows no box; without a version, so nothing is compared.
    std::ofstream(program / "update.exe", std::ios::binary) << "updater";

    UpdaterRun run;
    QuietView view({DownloadShown, ExtractionShown, InstalledShown});
    StandInProcesses processes;
    Updater updater{.state = {},
                    .programFolder = program,
                    .systemFolder = GetSpecialFolderPath(SystemFolderId),
                    .ownPath = program / "update.exe",
                    .commandLine = "",
                    .view = view,
                    .processes = processes,
                    .modes = {}};
    Installation installation{updater};
    AttachInstallation(installation);
    SetEventPump([&run] { ++run.pumps; });

    Moment start = std::chrono::steady_clock::now();
    Moment clicked = start;
    bool offered = false;
    try {
        Form_Load(updater);
        offered = true;
        clicked = std::chrono::steady_clock::now();
        UpdateRun(installation);
        run.failure = "the run did not end";
    } catch (const RunEnded&) {
        if (!offered)
            run.failure = "the start ended the program";
    }
    Moment end = std::chrono::steady_clock::now();
    SetEventPump({});

    run.seconds = SecondsBetween(start, end);
    std::vector<Moment> marks{start, clicked};
    for (const std::string& text : {DownloadShown, ExtractionShown, InstalledShown}) {
        auto found = view.shown.find(text);
        if (found == view.shown.end() && run.failure.empty())
            run.failure = "\"" + text + "\" was never shown";
        marks.push_back(found == view.shown.end() ? end : found->second);
    }
    marks.push_back(end);
    for (size_t phase = 0; phase < PhaseCount; ++phase)
        run.phases.push_back(SecondsBetween(marks[phase], marks[phase + 1]));
    run.viewCalls = view.calls;
    run.kills = processes.killed.size();
    if (run.failure.empty() && !view.messages.empty())
        run.failure = "a box was shown: " + view.messages.front();
    if (run.failure.empty())
        run.failure = Check(program, olderPresent);
    if (run.failure.empty() && root_.Read("program/localupdate.dat") != ServerIndex)
        run.failure = "the local list was not recorded";
    return run;
}

PeerRun Bench::RunPeer(bool olderPresent) const
{
    fs::path folder = root_ / "peer";
    fs::path package = root_ / "peer.upd";
    FreshFolder(folder, olderPresent);
    PeerRun run;
    Moment start = std::chrono::steady_clock::now();
    std::optional<int> fetched = RunProgram({"curl", "-s", "-o", package.string(), packageUrl_}).exitCode;
    Moment between = std::chrono::steady_clock::now();
    std::optional<int> extracted = RunProgram({"unzip", "-o", "-q", package.string(), "-d", folder.string()}).exitCode;
    Moment end = std::chrono::steady_clock::now();
    run.curlSeconds = SecondsBetween(start, between);
    run.unzipSeconds = SecondsBetween(between, end);
    if (fetched != 0 || extracted != 0)
        run.failure = "curl or unzip failed";
    else
        run.failure = Check(folder, false);
    fs::remove(package);
    return run;
}

// One look through the process table, as each kill by name makes.
double ProcessTableLook()
{
    std::vector<double> looks;
    for (int look = 0; look < 21; ++look) {
        Moment start = std::chrono::steady_clock::now();
        IsProcessRunning("no-such-program.exe");
        looks.push_back(SecondsBetween(start, std::chrono::steady_clock::now()));
    }
    return Median(looks);
}

void Print(const Scenario& scenario, const Figures& figures, int runs, double look)
{
    double peer = Median(figures.peer);
    std::printf("\n%s\n", scenario.label);
    std::printf("  %-36s %9.3f s   ratio %.2f\n", "update run", Median(figures.updater), Median(figures.updater) / peer);
    std::printf("  %-36s %9.3f s   (curl %.3f s, unzip %.3f s)\n", "curl -s -o + unzip -o -q", peer,
                Median(figures.curl), Median(figures.unzip));
    std::printf("  the update run's phases (medians):\n");
    for (size_t phase = 0; phase < PhaseCount; ++phase)
        std::printf("    %-34s %9.3f s\n", PhaseNames[phase], Median(figures.phases[phase]));
    size_t kills = figures.kills / static_cast<size_t>(runs);
    std::printf("  per run: %lld event pumps, %lld window calls, %zu kills by name (about %.3f s of looks through the "
                "process table)\n",
                figures.pumps / runs, figures.viewCalls / runs, kills, static_cast<double>(kills) * look);
}

} // namespace

int main(int argc, char** argv)
{
    if (std::optional<int> serverExit = ServeWhenAsked(argc, argv))
        return *serverExit;
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    TempFolder root;
    ScopedVariable systemFolder{"VENTARO_SYSTEM_DIR", (root / "system").string()};
    ScopedVariable registryFolder{"VENTARO_REGISTRY_DIR", (root / "registry").string()};
    Bench bench(root);
    if (!bench.Prepare())
        return 1;
    double look = ProcessTableLook();
    std::printf("package: 1000 members, %.1f MB of files, %.1f MB archive, from %s; %d runs\n",
                static_cast<double>(bench.FileBytes()) / 1e6, bench.PackageMegabytes(), bench.PackageUrl().c_str(), runs);

    for (Scenario scenario : {Scenario{"into a program folder that holds none of the files", false},
                              Scenario{"over the older versions of all the files (rollback copies made)", true}}) {
        Figures figures;
        for (int run = 0; run < runs; ++run) {
            UpdaterRun ours = bench.RunUpdater(scenario.olderPresent);
            PeerRun theirs = bench.RunPeer(scenario.olderPresent);
            for (const std::string& failure : {ours.failure, theirs.failure})
                if (!failure.empty()) {
                    std::fprintf(stderr, "bench_update_run: %s: %s\n", scenario.label, failure.c_str());
                    return 1;
                }
            figures.updater.push_back(ours.seconds);
            figures.peer.push_back(theirs.curlSeconds + theirs.unzipSeconds);
            figures.curl.push_back(theirs.curlSeconds);
            figures.unzip.push_back(theirs.unzipSeconds);
            for (size_t phase = 0; phase < PhaseCount; ++phase)
                figures.phases[phase].push_back(ours.phases[phase]);
            figures.pumps += ours.pumps;
            figures.viewCalls += ours.viewCalls;
            figures.kills += ours.kills;
        }
        Print(scenario, figures, runs, look);
    }
    std::printf("\none look through the process table, as each kill by name makes: %.2f ms\n", look * 1e3);
    return 0;
}
