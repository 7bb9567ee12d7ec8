/*
 * Runs a Python HTTP server as a child process and talks to it only through files in a temporary
 * folder. The server's port is read from "port", served content goes under "files", special
 * answers go into "routes", and received requests are parsed from "requests.log". The constructor
 * returns once the port is known or the wait is over; an empty port_ is what marks a failed start.
 */
#include "support/LoopbackHttpServer.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <strings.h>
#include <thread>

namespace {

// The word that stands for the behaviour in a line of the routes file.
const char* BehaviourName(LoopbackHttpServer::Behaviour behaviour)
{
    using enum LoopbackHttpServer::Behaviour;
    switch (behaviour) {
    case Status: return "status";
    case CloseDelimited: return "close";
    case Chunked: return "chunked";
    case Stall: return "stall";
    case Drop: return "drop";
    case Redirect: return "redirect";
    case Slow: return "slow";
    case IgnoreRange: return "ignorerange";
    case IgnoreIfRange: return "ignoreifrange";
    case WrongRange: return "wrongrange";
    }
    return "file";
}

} // namespace

std::string LoopbackHttpServer::Request::Header(std::string_view name) const
{
    // Sizes are compared first because strncasecmp looks at only that many characters; otherwise
    // "Range" would also match a longer name beginning with it.
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0)
            return value;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(Scheme scheme) : scheme_(scheme)
{
    std::filesystem::create_directory(folder_ / "files");
    std::vector<std::string> command = {"python3", HTTP_SERVER_SCRIPT, folder_.Path().string()};
    if (scheme == Scheme::Https) {
        // Leaving here keeps port_ empty and process_ null, so Started() is false.
        if (!MakeCertificate())
            return;
        command.insert(command.end(), {"--certificate", (folder_ / "certificate.pem").string(), "--key",
                                       (folder_ / "key.pem").string()});
    }
    process_ = std::make_unique<ChildProcess>(command, ChildSetup{.output = folder_ / "server.out",
                                                                  .errors = folder_ / "server.err"});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // An empty read means the port is not written yet. The loop gives up at once if the process
    // could not be spawned, and otherwise after 20 seconds.
    while (process_->Started() && port_.empty() && std::chrono::steady_clock::now() < deadline) {
        port_ = folder_.Read("port");
        if (port_.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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

std::string LoopbackHttpServer::BaseUrl() const
{
    return std::string(scheme_ == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + port_;
}

void LoopbackHttpServer::AddFile(const std::string& path, std::string_view bytes) const
{
    // The leading slash has to go: joining "files" with the absolute "/a/b" would give "/a/b",
    // outside the folder, whereas "a/b" gives "files/a/b".
    folder_.Write(std::filesystem::path("files") / std::filesystem::path(path).relative_path(), bytes);
}

void LoopbackHttpServer::AddBehaviour(const std::string& path, Behaviour behaviour, const std::string& argument)
{
    // One line for each route, its fields parted by tabs, so neither path nor argument may hold a
    // tab or a line break. Earlier lines for the same path stay in the text.
    routes_ += path + "\t" + BehaviourName(behaviour) + "\t" + argument + "\n";
    WriteRoutes();
}

void LoopbackHttpServer::RemoveBehaviour(const std::string& path)
{
    std::istringstream lines(routes_);
    std::string kept;
    // Every line of the path is dropped, including earlier ones that a later behaviour had
    // replaced. The whole first field is compared, so removing "/a" leaves "/ab".
    for (std::string line; std::getline(lines, line);)
        if (line.substr(0, line.find('\t')) != path)
            kept += line + "\n";
    routes_ = kept;
    WriteRoutes();
}

void LoopbackHttpServer::WriteRoutes() const
{
    // Renaming within one folder replaces the file in a single step, so the server reads either
    // the old routes or the complete new ones, never half a file.
    folder_.Write("routes.new", routes_);
    std::filesystem::rename(folder_ / "routes.new", folder_ / "routes");
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const
{
    std::vector<Request> requests;
    std::istringstream log(folder_.Read("requests.log"));
    std::string line;
    bool starting = true;
    while (std::getline(log, line)) {
        if (line.empty()) {
            starting = true;
        } else if (starting) {
            // The target lies between the first two spaces: in "GET /x HTTP/1.1" they are at 3 and
            // 6, giving the two characters from 4, "/x".
            std::size_t first = line.find(' ');
            std::size_t second = line.find(' ', first + 1);
            requests.push_back({line, line.substr(first + 1, second - first - 1), {}});
            starting = false;
        } else {
            // Header lines follow their request line, so requests is not empty here; the 2 skips
            // the colon and the space.
            std::size_t colon = line.find(": ");
            requests.back().headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        }
    }
    return requests;
}

std::filesystem::path LoopbackHttpServer::CertificateFile() const
{
    return scheme_ == Scheme::Https ? folder_ / "certificate.pem" : std::filesystem::path();
}
