#include "support/StartedServer.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::filesystem::path ServersFolder()
{
    const char* folder = std::getenv("VENTARO_TEST_SERVICES");
    return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

std::string PortOf(const std::filesystem::path& home)
{
    std::ifstream in(home / "port", std::ios::binary);
    std::ostringstream port;
    port << in.rdbuf();
    return port.str();
}

// The https servers have certificates for "localhost", not for an address.
std::string BaseUrlOf(const std::string& name, const std::filesystem::path& home)
{
    std::string port = PortOf(home);
    if (ServersFolder().empty() || port.empty())
        return {};
    return name.starts_with("https") ? "https://localhost:" + port : "http://127.0.0.1:" + port;
}

} // namespace

StartedServer::StartedServer(const std::string& name)
    : HttpServerFolder(ServersFolder() / name, BaseUrlOf(name, ServersFolder() / name))
{
    if (!Found())
        return;
    std::error_code ignored;
    std::filesystem::path home = ServersFolder() / name;
    for (const char* left : {"files", "routes", "requests.log"})
        std::filesystem::remove_all(home / left, ignored);
    std::filesystem::create_directories(home / "files", ignored);
}

std::filesystem::path StartedServer::File(const std::string& name)
{
    return ServersFolder() / name;
}

std::string StartedServer::PortUrl(const std::string& name)
{
    return "http://127.0.0.1:" + PortOf(ServersFolder() / name);
}
