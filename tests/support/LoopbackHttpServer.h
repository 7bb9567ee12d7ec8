#pragma once

#include "support/ChildProcess.h"
#include "support/HttpServerFolder.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <memory>
#include <string>

// A real HTTP server on 127.0.0.1 at a free port (tests/support/http_server.py, run by
// python3), started by the constructor and ended with the object; it also ends by itself
// after 15 minutes. It is driven through its folder (HttpServerFolder.h). The https server
// has a certificate for 127.0.0.1 made with openssl for it alone.
class LoopbackHttpServer : public HttpServerFolder {
public:
    enum class Scheme { Http, Https };

    explicit LoopbackHttpServer(Scheme scheme = Scheme::Http);

    // False when python3 (or, for https, openssl) could not start it.
    bool Started() const { return !port_.empty(); }

    // The https server's certificate, to be trusted as its own authority; empty for http.
    std::filesystem::path CertificateFile() const;

private:
    bool MakeCertificate() const;

    Scheme scheme_;
    TempFolder folder_;
    std::string port_;
    std::unique_ptr<ChildProcess> process_;
};
