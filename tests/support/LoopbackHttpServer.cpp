#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <thread>

LoopbackHttpServer::LoopbackHttpServer(Scheme scheme) : scheme_(scheme)
{
    // No address until the server tells its port.
    Attach(folder_.Path(), "");
    std::filesystem::create_directory(folder_ / "files");
    std::vector<std::string> command = {"python3", HTTP_SERVER_SCRIPT, folder_.Path().string()};
    if (scheme == Scheme::Https) {
        if (!MakeCertificate())
            return;
        command.insert(command.end(), {"--certificate", (folder_ / "certificate.pem").string(), "--key",
                                       (folder_ / "key.pem").string()});
    }
    process_ = std::make_unique<ChildProcess>(command, ChildSetup{.output = folder_ / "server.out",
                                                                  .errors = folder_ / "server.err"});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (process_->Started() && port_.empty() && std::chrono::steady_clock::now() < deadline) {
        port_ = folder_.Read("port");
        if (port_.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Attach(folder_.Path(), std::string(scheme == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + port_);
}

bool LoopbackHttpServer::MakeCertificate() const
{
    return RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                       "-keyout", (folder_ / "key.pem").string(), "-out", (folder_ / "certificate.pem").string()},
                      {.output = folder_ / "openssl.out", .errors = folder_ / "openssl.err"}, std::chrono::seconds(60))
               .exitCode
        == 0;
}

std::filesystem::path LoopbackHttpServer::CertificateFile() const
{
    return scheme_ == Scheme::Https ? folder_ / "certificate.pem" : std::filesystem::path();
}
