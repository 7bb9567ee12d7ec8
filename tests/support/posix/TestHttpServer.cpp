#include "support/TestHttpServer.h"

#include "support/LoopbackHttpServer.h"

namespace {

class OwnServer : public TestHttpServer {
public:
    explicit OwnServer(Scheme scheme)
        : server_(scheme == Scheme::Https ? LoopbackHttpServer::Scheme::Https : LoopbackHttpServer::Scheme::Http)
    {
    }
    bool Started() const { return server_.Started(); }
    HttpServerFolder& Folder() override { return server_; }
    std::filesystem::path CertificateFile() const override { return server_.CertificateFile(); }

private:
    LoopbackHttpServer server_;
};

} // namespace

std::unique_ptr<TestHttpServer> TestHttpServer::Start(Scheme scheme)
{
    auto server = std::make_unique<OwnServer>(scheme);
    if (!server->Started())
        return nullptr;
    return server;
}
