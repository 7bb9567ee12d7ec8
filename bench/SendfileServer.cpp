/*
 * Runs a small HTTP file server as a second process of the same program. The constructor starts
 * the program with the serve argument, a folder and a port file; in that process ServeWhenAsked
 * recognises the arguments and enters Serve, which publishes its port through the file. The
 * constructor polls the file, and Url builds on the port found there. A program using this has to
 * call ServeWhenAsked before it treats the arguments as its own.
 */
#include "bench/SendfileServer.h"

#include "platform/SpecialFolder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view ServeArgument = "--serve";

// The path of "GET /path HTTP/1.1"; empty when it could lead out of the folder.
std::string RequestedPath(const std::string& request)
{
    size_t start = request.find(' ');
    size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    if (end == std::string::npos)
        return {};
    std::string path = request.substr(start + 1, end - start - 1);
    return path.find("..") == std::string::npos ? path : std::string();
}

// The first byte a "Range: bytes=N-" of the request asks for, 0 when it asks for none.
off_t RequestedStart(const std::string& request)
{
    // The leading line break ties the match to the start of a header line. The number ends at the
    // first character that is not a digit, so "bytes=100-" gives 100.
    constexpr std::string_view Asked = "\r\nRange: bytes=";
    size_t at = request.find(Asked);
    return at == std::string::npos ? 0 : static_cast<off_t>(std::atoll(request.c_str() + at + Asked.size()));
}

// Expects an offset no larger than the size. Offset 100 of 250 bytes gives "bytes 100-249/250" and
// a Content-Length of 150, since the last position is inclusive; offset 0 gives a plain 200.
std::string Head(off_t offset, off_t size)
{
    std::string whole = std::to_string(size);
    return (offset > 0 ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(offset) + "-"
                             + std::to_string(size - 1) + "/" + whole + "\r\n"
                       : std::string("HTTP/1.1 200 OK\r\n"))
        + "Content-Type: application/octet-stream\r\nETag: " + std::string(SendfileServerEtag)
        + "\r\nContent-Length: " + std::to_string(size - offset) + "\r\nConnection: close\r\n\r\n";
}

void Answer(int connection, const fs::path& folder)
{
    std::string request;
    char buffer[4096];
    ssize_t got = 0;
    // A request may arrive in pieces, so reading goes on until the blank line that ends the
    // headers, or until the peer closes or a read fails.
    while (request.find("\r\n\r\n") == std::string::npos && (got = read(connection, buffer, sizeof buffer)) > 0)
        request.append(buffer, static_cast<size_t>(got));
    std::string path = RequestedPath(request);
    int content = path.empty() ? -1 : open((folder.string() + path).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // A folder can be opened for reading too, so anything but a regular file is turned into a 404
    // here.
    if (content >= 0 && (fstat(content, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(content);
        content = -1;
    }
    // A start past the end is cut to the file size, which keeps the remaining length from falling
    // below zero.
    off_t offset = content < 0 ? 0 : std::min<off_t>(RequestedStart(request), status.st_size);
    std::string head = content < 0 ? "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                   : Head(offset, status.st_size);
    if (write(connection, head.data(), head.size()) == static_cast<ssize_t>(head.size()) && content >= 0) {
        // sendfile moves offset forward itself and may send less than asked, so it is called until
        // the end is reached or it sends nothing.
        while (offset < status.st_size && sendfile(connection, content, &offset, status.st_size - offset) > 0) {
        }
    }
    if (content >= 0)
        close(content);
}

int Serve(const fs::path& folder, const fs::path& portFile)
{
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0, so the kernel picks a free one at bind and getsockname is needed to
    // learn which.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 8) != 0
        || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 1;
    // Renamed into place only once written, so the polling constructor cannot read half a port
    // number.
    fs::path written = portFile.string() + ".new";
    std::ofstream(written) << ntohs(address.sin_port);
    fs::rename(written, portFile);
    for (;;) {
        int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Answer(connection, folder);
        close(connection);
    }
}

} // namespace

SendfileServer::SendfileServer(const fs::path& folder, const fs::path& workFolder)
    : process_({ProgramPath().string(), std::string(ServeArgument), folder.string(), (workFolder / "port").string()},
               {.output = workFolder / "server.out", .errors = workFolder / "server.err"})
{
    // Waits about ten seconds at most, 1000 tries of 10 ms. If the file never appears, port_ stays
    // empty and Started() is false.
    for (int tries = 0; tries < 1000 && port_.empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(workFolder / "port") >> port_;
    }
}

std::string SendfileServer::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + port_ + std::string(path);
}

std::optional<int> ServeWhenAsked(int argc, char** argv)
{
    if (argc != 4 || argv[1] != ServeArgument)
        return std::nullopt;
    return Serve(argv[2], argv[3]);
}
