#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The folder through which a running test server (tests/support/http_server.py) is driven:
// it serves the files added to it and plays a chosen behaviour at chosen paths, and it logs
// every request. Paths in URLs may be percent-encoded. Plain C++, so that test programs of
// every system can drive a server that runs beside them.
class HttpServerFolder {
public:
    // How a path answers instead of as a web server answers with its file: 200 with its
    // length, a strong ETag of its content and its Last-Modified, or for "Range: bytes=N-"
    // (when If-Range, if sent, names one of those) 206 with the rest from byte N and its
    // Content-Range, 416 when N is not in the file. The path's file, if it has one, is the body.
    enum class Behaviour {
        Status,         // the status given as the argument, with its length
        CloseDelimited, // no length: the body ends when the server closes the connection
        Chunked,        // chunked transfer coding, in chunks of uneven sizes; with "cut", closed half way
        Stall,          // the headers, then silence until the client gives up (10 s at most)
        Drop,           // the length and validators, the argument's per cent of the body (50), then the connection closes
        Redirect,       // 302 to the argument, a path of this server or any URL
        Slow,           // the argument's milliseconds of silence, then the body in 300-byte parts 20 ms apart
        IgnoreRange,    // always 200 with the whole file and its validators
        IgnoreIfRange,  // a range is given whatever If-Range says
        WrongRange,     // a range is answered from one byte past the byte asked for
    };

    struct Request {
        std::string line;   // "GET /path HTTP/1.1"
        std::string target; // "/path", or the whole URL when asked through a proxy
        std::vector<std::pair<std::string, std::string>> headers;

        // The value of the first header of the name (any case); empty when there is none.
        std::string Header(std::string_view name) const;
    };

    // The server whose folder this is, reached at the base URL ("http://127.0.0.1:PORT").
    HttpServerFolder(std::filesystem::path folder, std::string baseUrl);

    // The base URL, no slash at the end.
    const std::string& BaseUrl() const { return baseUrl_; }
    // The base URL followed by the path ("/x").
    std::string Url(std::string_view path) const { return baseUrl_ + std::string(path); }

    // The file served at the path; folders are made as needed.
    void AddFile(const std::string& path, std::string_view bytes) const;
    // A later behaviour for the same path replaces the earlier one.
    void AddBehaviour(const std::string& path, Behaviour behaviour, const std::string& argument = "");
    // The path answers with its file again.
    void RemoveBehaviour(const std::string& path);

    // Every request received so far, oldest first.
    std::vector<Request> Requests() const;

protected:
    // For a server that knows its folder and address only once it has started.
    HttpServerFolder() = default;
    void Attach(std::filesystem::path folder, std::string baseUrl);

private:
    void WriteRoutes() const;

    std::filesystem::path folder_;
    std::string baseUrl_;
    std::string routes_;
};
