#include "e2e/NginxServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string NginxProgram()
{
    for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
        if (access(candidate, X_OK) == 0)
            return candidate;
    return {};
}

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// A port nothing listens on now, as the system hands one out.
int FreePort()
{
    int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}

bool Accepts(int port)
{
    int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(port);
    bool connected = connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(client);
    return connected;
}

} // namespace

NginxServer::NginxServer(Settings settings) : settings_(std::move(settings)), program_(NginxProgram())
{
    if (program_.empty()) {
        failure_ = "nginx is not installed (Debian package nginx)";
        return;
    }
    // Another program may take the free port first; then nginx says so and another is tried.
    for (int attempt = 0; attempt < 5 && !Started(); ++attempt) {
        port_ = FreePort();
        Start();
    }
}

void NginxServer::WriteConfiguration() const
{
    std::string folder = folder_.Path().string();
    std::ostringstream text;
    text << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
         << "pid " << folder << "/nginx.pid;\nerror_log " << folder << "/error.log;\n"
         << "events { worker_connections 1024; }\n"
         << "http {\n"
         << "  log_format requests '$request_method $uri $status';\n"
         << "  access_log " << folder << "/access.log requests;\n";
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        text << "  " << kind << "_temp_path " << folder << "/temp/" << kind << ";\n";
    text << "  default_type application/octet-stream;\n  sendfile on;\n"
         << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << settings_.root.string() << ";\n";
    if (settings_.slowRate > 0)
        text << "    location = " << settings_.slowPath << " { limit_rate " << settings_.slowRate << "; }\n";
    text << "  }\n}\n";
    folder_.Write("nginx.conf", text.str());
}

bool NginxServer::Start()
{
    if (program_.empty() || port_ == 0)
        return false;
    server_.reset();
    fs::create_directories(folder_ / "temp");
    WriteConfiguration();
    auto server = std::make_unique<ChildProcess>(
        std::vector<std::string> {program_, "-p", folder_.Path().string(), "-c", (folder_ / "nginx.conf").string(),
                                  "-e", (folder_ / "error.log").string()},
        ChildSetup {.output = folder_ / "nginx.out", .errors = folder_ / "nginx.err"});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server->Running() && std::chrono::steady_clock::now() < deadline) {
        if (Accepts(port_)) {
            server_ = std::move(server);
            failure_.clear();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    failure_ = "nginx did not start: " + folder_.Read("error.log") + folder_.Read("nginx.err");
    return false;
}

void NginxServer::Stop()
{
    server_.reset();
}

std::vector<std::string> NginxServer::Requests() const
{
    std::vector<std::string> requests;
    std::istringstream lines(folder_.Read("access.log"));
    for (std::string line; std::getline(lines, line);)
        requests.push_back(line);
    return requests;
}
