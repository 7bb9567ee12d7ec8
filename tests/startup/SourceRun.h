#pragma once

#include "startup/UpdaterFixture.h"

#include "update/install/Installation.h"
#include "update/source/DetachedSignature.h"

#include "support/TestHttpServer.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where a source's files are published.
enum class SourceKind { Folder, Http };

// An updater that starts and runs its update against a source: a folder, or a loopback web
// server publishing the same files under "/VentaroUpdate"; its installation is the real one.
// Each start is the start of a new process on the same folders.
class SourceRun : public UpdaterFixture {
protected:
    using Kind = SourceKind;

    explicit SourceRun(Kind kind);

    // Publishes the file in the source, or takes it away.
    void Publish(const std::string& name, const std::string& bytes);
    void Withdraw(const std::string& name);
    // Publishes the file's signature by the key ("a" or "b") as name + ".minisig", with the
    // trusted comment given, or else minisign's form naming the file.
    void PublishSignature(const std::string& name, const char* key, SignedForm form = SignedForm::PreHashed,
                          const std::string& trustedComment = {});
    // "index.dat" of the records, and a package of one member for each ("1.upd" brings
    // "1.upd.txt"), each signed by the key when one is given.
    void PublishUpdates(const std::vector<int>& numbers, const char* key = nullptr);
    std::string PackageBytes(int number) const;

    // "App.ini" naming the source, with the key's line as `CheiePublica` when one is given.
    void WriteSourceSettings(const std::optional<std::string>& keyLine);

    // The driver's start, then the click of Update when it left the window up; how the
    // process ended.
    std::optional<ProcessStopped> StartAndUpdate();
    std::optional<ProcessStopped> Start();

    // Forgets the process: a new start begins with a new state and window.
    void NewProcess();

    std::vector<std::string> DebugLines() const { return view.ListLines(Element::List1); }
    bool Logged(const std::string& line) const;
    // The names of the files of the program folder that end so.
    std::vector<std::string> ProgramFilesEndingIn(const std::string& end) const;

    Kind kind;
    std::unique_ptr<TestHttpServer> web;
    // The web source's server, when there is one and it started.
    HttpServerFolder* server = nullptr;
    std::unique_ptr<Installation> installation;
};
