#include "support/HttpServerFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace {

const char* BehaviourName(HttpServerFolder::Behaviour behaviour)
{
    using enum HttpServerFolder::Behaviour;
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

bool SameLetters(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

std::string HttpServerFolder::Request::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (SameLetters(key, name))
            return value;
    return {};
}

HttpServerFolder::HttpServerFolder(std::filesystem::path folder, std::string baseUrl)
{
    Attach(std::move(folder), std::move(baseUrl));
}

void HttpServerFolder::Attach(std::filesystem::path folder, std::string baseUrl)
{
    folder_ = std::move(folder);
    baseUrl_ = std::move(baseUrl);
}

void HttpServerFolder::AddFile(const std::string& path, std::string_view bytes) const
{
    WriteFile(folder_ / "files" / std::filesystem::path(path).relative_path(), bytes);
}

void HttpServerFolder::AddBehaviour(const std::string& path, Behaviour behaviour, const std::string& argument)
{
    routes_ += path + "\t" + BehaviourName(behaviour) + "\t" + argument + "\n";
    WriteRoutes();
}

void HttpServerFolder::RemoveBehaviour(const std::string& path)
{
    std::istringstream lines(routes_);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.substr(0, line.find('\t')) != path)
            kept += line + "\n";
    routes_ = kept;
    WriteRoutes();
}

void HttpServerFolder::WriteRoutes() const
{
    // The server reads the routes at every request: they change in one rename.
    WriteFile(folder_ / "routes.new", routes_);
    std::filesystem::rename(folder_ / "routes.new", folder_ / "routes");
}

std::vector<HttpServerFolder::Request> HttpServerFolder::Requests() const
{
    std::vector<Request> requests;
    std::ifstream log(folder_ / "requests.log", std::ios::binary);
    std::string line;
    bool starting = true;
    while (std::getline(log, line)) {
        if (line.empty()) {
            starting = true;
        } else if (starting) {
            std::size_t first = line.find(' ');
            std::size_t second = line.find(' ', first + 1);
            requests.push_back({line, line.substr(first + 1, second - first - 1), {}});
            starting = false;
        } else {
            std::size_t colon = line.find(": ");
            requests.back().headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        }
    }
    return requests;
}
