#include "install/InstallFixture.h"

#include "update/install/UpdateRun.h"
#include "update/startup/StartupDriver.h"
#include "update/startup/UpdateRecord.h"

#include "platform/BootRegistration.h"
#include "platform/RegistryKey.h"

#include <algorithm>
#include <fstream>

InstallFixture::InstallFixture()
{
    AttachInstallation(installation);
    WriteSettings(source.string());
}

void InstallFixture::Publish(const std::vector<Published>& updates)
{
    std::string index;
    for (const Published& update : updates) {
        index += update.record + "\r\n";
        std::string package = ParseUpdateRecord(update.record).package;
        if (!update.members.empty())
            WritePackage(source / package, update.members);
    }
    std::ofstream(source / "index.dat", std::ios::binary) << index;
}

std::optional<ProcessStopped> InstallFixture::Start(const std::string& commandLine)
{
    updater.commandLine = commandLine;
    return Run([this] { Form_Load(updater); });
}

std::optional<ProcessStopped> InstallFixture::PressUpdate()
{
    return Run([this] { UpdateRun(installation); });
}

std::optional<ProcessStopped> InstallFixture::StartAndUpdate()
{
    std::optional<ProcessStopped> started = Start();
    return started ? started : PressUpdate();
}

int InstallFixture::Registrations() const
{
    std::string marks = Read(root / "marks");
    return static_cast<int>(std::count(marks.begin(), marks.end(), '\n'));
}

void InstallFixture::CopyComponent(const char* built, const std::filesystem::path& to)
{
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(built, to, std::filesystem::copy_options::overwrite_existing);
}

std::string InstallFixture::ComponentBytes(const char* built)
{
    std::ifstream in(built, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string InstallFixture::RunOnceValue(const std::string& name)
{
    std::unique_ptr<RegistryKey> key = RegistryKey::Open(RegistryRoot::LocalMachine, RunOnceKey);
    RegistryLookup lookup = key ? key->Look(name) : RegistryLookup{};
    if (key)
        key->Close();
    return lookup.outcome == RegistryLookup::Outcome::Found ? lookup.value.data : "";
}
