#include "WineTill.h"

#include "e2e/FileBytes.h"

#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <random>

namespace fs = std::filesystem;

const char* const WineLoader = "/usr/lib/wine/wine64";

namespace {

const fs::path Prefixes = PREFIXES;
const fs::path Template = Prefixes / "template";

std::vector<std::string> PrefixVariables(const fs::path& prefix)
{
    return {"WINEPREFIX=" + prefix.string(), "WINEDEBUG=-all",
            // No desktop integration, no Mono or Gecko installers asked for.
            "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"};
}

bool RunInPrefix(const fs::path& prefix, const std::vector<std::string>& command)
{
    return RunProgram(command, {.variables = PrefixVariables(prefix)}, std::chrono::seconds(120)).exitCode == 0;
}

// The prefix every till starts from, made once for the build: a prefix's first start costs
// seconds. Its programs show on a desktop of Wine's own, drawn in one window of the display,
// where a window closes without waiting for a window manager that is not there.
bool MakeTemplate()
{
    fs::create_directories(Prefixes);
    int lock = open((Prefixes / "template.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0)
        return false;
    bool made = fs::exists(Template);
    if (!made) {
        const fs::path making = Prefixes / "template.making";
        fs::remove_all(making);
        made = RunInPrefix(making, {WineLoader, "wineboot", "--init"}) &&
               RunInPrefix(making, {WineLoader, "reg", "add", "HKCU\\Software\\Wine\\Explorer\\Desktops", "/v", "Default",
                                    "/d", "1024x768", "/f"}) &&
               RunInPrefix(making, {WineLoader, "reg", "add", "HKCU\\Software\\Wine\\Explorer", "/v", "Desktop", "/d",
                                    "Default", "/f"}) &&
               RunInPrefix(making, {"wineserver", "-w"});
        std::error_code error;
        if (made)
            fs::rename(making, Template, error);
        made = made && !error;
    }
    close(lock);
    return made;
}

bool IsProgramImage(const fs::path& file)
{
    char start[2] = {};
    std::ifstream(file, std::ios::binary).read(start, 2);
    return start[0] == 'M' && start[1] == 'Z';
}

// A copy of the template: Wine's programs and libraries as hard links, everything else (the
// registry, the settings) copied.
void CopyTemplate(const fs::path& into)
{
    fs::create_directories(into);
    for (auto entry = fs::recursive_directory_iterator(Template); entry != fs::recursive_directory_iterator(); ++entry) {
        fs::path target = into / entry->path().lexically_relative(Template);
        if (entry->is_symlink())
            fs::copy_symlink(entry->path(), target);
        else if (entry->is_directory())
            fs::create_directory(target);
        else if (entry->path().string().find("/drive_c/windows/") != std::string::npos && IsProgramImage(entry->path()))
            fs::create_hard_link(entry->path(), target);
        else
            fs::copy_file(entry->path(), target);
    }
}

fs::path FreshFolder()
{
    std::random_device random;
    fs::path folder;
    do
        folder = Prefixes / ("till-" + std::to_string(random()));
    while (!fs::create_directory(folder));
    return folder;
}

// What a Windows build of ours loads beside it: the program folder holds the same.
void CopyProgramWithLibraries(const fs::path& folder)
{
    fs::copy_file(fs::path(WINDOWS_BIN) / "update.exe", folder / "update.exe");
    for (const auto& entry : fs::directory_iterator(WINDOWS_BIN))
        if (entry.path().extension() == ".dll")
            fs::copy_file(entry.path(), folder / entry.path().filename());
}

} // namespace

std::string WindowsPathOf(const fs::path& path)
{
    std::string text = "Z:" + path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

WineTill::WineTill(const std::string& updateSource, const XvfbDisplay& display) : display_(display)
{
    if (!MakeTemplate()) {
        failure_ = "the Wine prefix of the tills could not be made in " + Template.string();
        return;
    }
    root_ = FreshFolder();
    CopyTemplate(Prefix());
    fs::create_directories(root_ / "marks");
    fs::create_directories(Program());
    CopyProgramWithLibraries(Program());
    WriteSettings(updateSource);
    fs::copy_file(fs::path(WINDOWS_HELPERS) / "pos-1/Ventaro.exe", Program() / "Ventaro.exe");
    WriteBytes(Program() / "bonuri.dat", "bonuri 0\n");
    WriteBytes(Program() / "Rapoarte/Z.rpt", "raport Z 0\n");
    fs::copy_file(fs::path(WINDOWS_HELPERS) / "grid-1.0.0.0/grid.ocx", System() / "grid.ocx");
    if (!Start())
        failure_ = "the till's Wine server or desktop did not come up: " + ReadBytes(Marks("desktop.err"));
}

bool WineTill::Start()
{
    // A server of the prefix's own that stays until it is ended, so that every program of
    // the test finds it running; then a program that keeps Wine's desktop up meanwhile (it
    // closes when its last program ends, and the next would bring it up anew).
    if (!RunInPrefix(Prefix(), {"wineserver", "-p"}))
        return false;
    desktop_ = std::make_unique<ChildProcess>(
        std::vector<std::string> {WineLoader, (fs::path(WINDOWS_HELPERS) / "window_driver.exe").string(), "desktop", "3600"},
        ChildSetup {.output = Marks("desktop.out"), .errors = Marks("desktop.err"), .folder = root_, .variables = Variables()});
    Eventually([&] { return ReadBytes(Marks("desktop.out")).starts_with("desktop") || !desktop_->Running(); },
               std::chrono::seconds(60));
    return desktop_->Running();
}

WineTill::~WineTill()
{
    if (root_.empty())
        return;
    RunInPrefix(Prefix(), {"wineserver", "-k"});
    desktop_.reset();
    if (testing::Test::HasFailure()) {
        std::cout << "The till's Wine prefix and marks are kept in " << root_.string() << "\n";
        return;
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void WineTill::WriteSettings(const std::string& updateSource, const std::string& moreUpdateSettings) const
{
    WriteBytes(Program() / "App.ini", "[Update]\r\nAdresaUpdate=" + updateSource + "\r\n" + moreUpdateSettings +
                                         "[Application Name]\r\nAppNameUpdate=Ventaro.exe\r\n");
}

std::vector<std::string> WineTill::Variables() const
{
    std::vector<std::string> variables = PrefixVariables(Prefix());
    variables.insert(variables.end(), {display_.Variable(), "VENTARO_TEST_MARK=" + WindowsPathOf(Marks("registered")),
                                       "VENTARO_POS_MARK=" + WindowsPathOf(Marks("started"))});
    return variables;
}

std::string WineTill::Read(const fs::path& file) const
{
    return ReadBytes(file.is_absolute() ? file : root_ / file);
}

CapturedRun WineTill::Run(const std::vector<std::string>& command, int seconds, const std::vector<std::string>& variables) const
{
    std::vector<std::string> loaded = {WineLoader};
    loaded.insert(loaded.end(), command.begin(), command.end());
    std::vector<std::string> environment = Variables();
    environment.insert(environment.end(), variables.begin(), variables.end());
    // Each run its own folder for what it says, as steps may overlap.
    TempFolder said;
    return RunCaptured(loaded, said.Path(), {.folder = Program(), .variables = environment}, std::chrono::seconds(seconds));
}

CapturedRun WineTill::Drive(const std::string& step, int seconds, const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = {(fs::path(WINDOWS_HELPERS) / "window_driver.exe").string(), step,
                                        std::to_string(seconds)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Run(command, seconds + 30);
}

CapturedRun WineTill::Restart() const
{
    return Run({"wineboot", "-r"}, 120);
}

std::string WineTill::RegistryValues(const std::string& key, const std::string& value) const
{
    std::vector<std::string> command = {"reg", "query", key};
    if (!value.empty())
        command.insert(command.end(), {"/v", value});
    CapturedRun query = Run(command);
    return query.exitCode == 0 ? query.output : "";
}

TillContents WineTill::Contents() const
{
    TillContents contents;
    const std::string rootText = root_.string();
    for (const auto& entry : fs::recursive_directory_iterator(Program())) {
        // A start that finds nothing to install leaves the version file it fetched, as the
        // updater always has; the next run deletes it.
        if (entry.is_regular_file() && entry.path() != Program() / "updatever.dat")
            contents["program/" + entry.path().lexically_relative(Program()).string()] = ContentOfFile(entry.path(), rootText);
    }
    const fs::path wineSystem = Template / System().lexically_relative(Prefix());
    for (const auto& entry : fs::recursive_directory_iterator(System())) {
        fs::path name = entry.path().lexically_relative(System());
        if (entry.is_regular_file() && !fs::exists(wineSystem / name))
            contents["system/" + name.string()] = ContentOfFile(entry.path(), rootText);
    }
    // What the updater leaves for the restart; the keys' other values are Wine's own.
    contents["registry/PendingFileRenameOperations"] =
        RegistryValues("HKLM\\System\\CurrentControlSet\\Control\\Session Manager", "PendingFileRenameOperations");
    contents["registry/RunOnce"] = RegistryValues("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
    return contents;
}
