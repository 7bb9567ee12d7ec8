#include "startup/SourceRun.h"

#include "source/MinisignKeys.h"

#include "update/startup/StartupDriver.h"

#include "platform/WholeFile.h"

#include <algorithm>

namespace fs = std::filesystem;

SourceRun::SourceRun(Kind kind) : kind(kind)
{
    if (kind == Kind::Http && (web = TestHttpServer::Start())) {
        server = &web->Folder();
        server->AddFile("/CheckInternet.txt", "ok");
    }
    NewProcess();
}

void SourceRun::Publish(const std::string& name, const std::string& bytes)
{
    ReplaceFileAtomically(source / name, bytes);
    if (server)
        server->AddFile("/VentaroUpdate/" + name, bytes);
}

void SourceRun::Withdraw(const std::string& name)
{
    fs::remove(source / name);
    if (server)
        server->AddBehaviour("/VentaroUpdate/" + name, HttpServerFolder::Behaviour::Status, "404");
}

void SourceRun::PublishSignature(const std::string& name, const char* key, SignedForm form,
                                 const std::string& trustedComment)
{
    fs::path signature = root / "signatures" / (name + ".minisig");
    fs::create_directories(signature.parent_path());
    Keys().Sign(key, source / name, form, signature, trustedComment);
    Publish(name + ".minisig", ReadWholeFile(signature).value_or(""));
}

std::string SourceRun::PackageBytes(int number) const
{
    fs::path built = root / ("built-" + std::to_string(number) + ".upd");
    std::string name = std::to_string(number) + ".upd";
    WritePackage(built, {{name + ".txt", "from " + name}});
    return ReadWholeFile(built).value_or("");
}

void SourceRun::PublishUpdates(const std::vector<int>& numbers, const char* key)
{
    std::string index;
    for (int number : numbers) {
        std::string package = std::to_string(number) + ".upd";
        index += std::to_string(number) + "|01.02.2024|" + package + "|Update " + std::to_string(number) + "||\r\n";
        Publish(package, PackageBytes(number));
        if (key)
            PublishSignature(package, key);
    }
    Publish("index.dat", index);
    if (key)
        PublishSignature("index.dat", key);
}

void SourceRun::WriteSourceSettings(const std::optional<std::string>& keyLine)
{
    std::string location = server ? server->Url("/VentaroUpdate") : TextOf(source);
    WriteSettings(location, keyLine ? "CheiePublica=" + *keyLine + "\r\n" : "");
}

std::optional<ProcessStopped> SourceRun::Start()
{
    return Run([this] { Form_Load(updater); });
}

std::optional<ProcessStopped> SourceRun::StartAndUpdate()
{
    if (std::optional<ProcessStopped> stopped = Start())
        return stopped;
    return Run([this] { updater.modes.updateRun(updater); });
}

void SourceRun::NewProcess()
{
    view = RecordingView();
    updater.state = {};
    processes = FakeProcesses();
    processes.ownPath = &updater.ownPath;
    installation = std::make_unique<Installation>(updater);
    AttachInstallation(*installation);
}

bool SourceRun::Logged(const std::string& line) const
{
    std::vector<std::string> lines = DebugLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> SourceRun::ProgramFilesEndingIn(const std::string& end) const
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(program))
        if (entry.path().filename().string().ends_with(end))
            names.push_back(entry.path().filename().string());
    return names;
}
