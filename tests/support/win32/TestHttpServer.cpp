#include "support/TestHttpServer.h"

#include "support/StartedServer.h"

namespace {

class SharedServer : public TestHttpServer {
public:
    explicit SharedServer(Scheme scheme) : server_(scheme == Scheme::Https ? "https" : "http") {}
    bool Found() const { return server_.Found(); }
    HttpServerFolder& Folder() override { return server_; }
    std::filesystem::path CertificateFile() const override { return StartedServer::File("ca.pem"); }

private:
    StartedServer server_;
};

} // namespace

std::unique_ptr<TestHttpServer> TestHttpServer::Start(Scheme scheme)
{
    auto server = std::make_unique<SharedServer>(scheme);
    if (!server->Found())
        return nullptr;
    return server;
}
