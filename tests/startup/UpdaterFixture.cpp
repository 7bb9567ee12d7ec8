#include "startup/UpdaterFixture.h"

#include "install/ZipFixture.h"
#include "support/PeImage.h"

#include "update/install/ZipExtractionClass.h"

#include "platform/FileOps.h"

#include <fstream>
#include <sstream>

namespace {

class QuietListener : public ZipListener {
public:
    void Progress(int32_t, bool& Cancel) override { Cancel = false; }
    void status(const std::string&) override {}
    void ZipError(int32_t, const std::string&) override {}
};

PackageExtraction ExtractByMoving(const std::filesystem::path& package)
{
    QuietListener listener;
    ZipExtractionClass reader(listener, [](const std::string& folder, const std::string& name, ZipExtractionClass&) {
        std::filesystem::path target = std::filesystem::path(folder) / name;
        MoveFileOver(target.string() + "_temp", target);
    });
    if (!reader.OpenZip(package.string()))
        return PackageExtraction::NotOpened;
    if (!reader.Extract(package.parent_path().string(), true, true))
        return PackageExtraction::Failed;
    reader.CloseZip();
    return PackageExtraction::Extracted;
}

} // namespace

UpdaterFixture::UpdaterFixture()
    : updater{.state = {},
              .programFolder = program,
              .systemFolder = TextOfPath(system),
              .ownPath = program / "update.exe",
              .commandLine = "",
              .view = view,
              .processes = processes,
              .modes = {}}
{
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(system);
    WriteVersionedProgram(updater.ownPath, {1, 0, 0, 0});
    processes.ownPath = &updater.ownPath;
    updater.modes.rollbackMode = [this](Updater&) { modesEntered.push_back("rollback"); };
    updater.modes.showInformationWindow = [this](Updater&) { modesEntered.push_back("information window"); };
    updater.modes.updateRun = [this](Updater&) { modesEntered.push_back("update run"); };
    updater.modes.finishRecording = [this](Updater&) { modesEntered.push_back("recording finished"); };
    updater.modes.extractPackage = [this](Updater&, const std::filesystem::path& package, bool) {
        extracted.push_back(package.filename().string());
        return ExtractByMoving(package);
    };
}

std::optional<ProcessStopped> UpdaterFixture::Run(const std::function<void()>& step)
{
    try {
        step();
    } catch (const ProcessStopped& stopped) {
        return stopped;
    }
    return std::nullopt;
}

void UpdaterFixture::WriteSettings(const std::string& updateSource, const std::string& more)
{
    std::ofstream(program / "App.ini", std::ios::binary)
        << "[Update]\r\nAdresaUpdate=" << updateSource << "\r\n" << more << "[Application Name]\r\nAppNameUpdate=Ventaro.exe\r\n";
}

void WritePackage(const std::filesystem::path& file, const std::vector<PackageMember>& members)
{
    constexpr uint16_t MadeOnUnix = 3 << 8 | 20;
    FixtureArchive archive;
    for (const PackageMember& member : members) {
        FixtureMember entry{.name = member.name, .content = member.content};
        if (member.mode) {
            entry.versionMadeBy = MadeOnUnix;
            entry.externalAttributes = (0100000u | *member.mode) << 16;
        }
        archive.members.push_back(entry);
    }
    std::ofstream(file, std::ios::binary) << BuildArchive(archive).bytes;
}

void UpdaterFixture::WriteVersionedProgram(const std::filesystem::path& file, std::array<std::uint16_t, 4> version)
{
    PeImage image(false, version);
    std::ofstream(file, std::ios::binary) << image.Bytes();
}

std::string UpdaterFixture::Read(const std::filesystem::path& file) const
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
