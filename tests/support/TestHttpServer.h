#pragma once

#include "support/HttpServerFolder.h"

#include <filesystem>
#include <memory>

// A web server on loopback for one test, driven through its folder: on POSIX one of its own
// (LoopbackHttpServer); for a test program under Wine, which cannot start one, the one that
// tests/support/test_services.py started beside the tests (StartedServer), cleared for the
// test, so that the program's tests run one after another.
class TestHttpServer {
public:
    enum class Scheme { Http, Https };

    // Nothing when no server could be had.
    static std::unique_ptr<TestHttpServer> Start(Scheme scheme = Scheme::Http);

    virtual ~TestHttpServer() = default;
    virtual HttpServerFolder& Folder() = 0;
    // The certificates that an https server's certificate is trusted through (CertificatCA).
    virtual std::filesystem::path CertificateFile() const = 0;
};
