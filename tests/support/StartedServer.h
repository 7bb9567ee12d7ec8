#pragma once

#include "support/HttpServerFolder.h"

#include <filesystem>
#include <string>

// A server that tests/support/test_services.py started before the test program, in the
// folder that the variable VENTARO_TEST_SERVICES names, by its name there ("http", "https",
// "https-elsewhere", ...). What an earlier test left in it is cleared. One test at a time
// drives the servers, so a test program that uses them runs its tests one after another.
class StartedServer : public HttpServerFolder {
public:
    explicit StartedServer(const std::string& name);

    // False when the variable is not set or the server never told its port.
    bool Found() const { return !BaseUrl().empty(); }

    // A file of the folder of the servers: a certificate ("ca.pem"), or a port's ("refusing").
    static std::filesystem::path File(const std::string& name);
    // "http://127.0.0.1:PORT" of a port that serves nothing ("refusing", "unanswered").
    static std::string PortUrl(const std::string& name);
};
