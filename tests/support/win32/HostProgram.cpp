#include "support/HostProgram.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

// What the runner reads.
std::string Utf8(const std::wstring& wide)
{
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::optional<int> RunHostProgram(const std::vector<std::string>& arguments, const HostOutput& where,
                                  std::chrono::seconds limit)
{
    const char* services = std::getenv("VENTARO_TEST_SERVICES");
    if (!services)
        return std::nullopt;
    static std::atomic<int> count = 0;
    fs::path runner = fs::path(services) / "programs";
    fs::path name = runner / (std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count));

    // Wine hands the Unix environment over: the prefix whose drives the paths are on.
    const char* prefix = std::getenv("WINEPREFIX");
    std::string request = std::to_string(limit.count()) + '\0' + (prefix ? prefix : "") + '\0'
        + Utf8(where.output.wstring()) + '\0' + Utf8(where.errors.wstring()) + '\0';
    for (const std::string& argument : arguments)
        request += Utf8(WideOfText(argument)) + '\0';
    fs::path written = fs::path(name).concat(".new");
    std::ofstream(written, std::ios::binary) << request;
    std::error_code error;
    fs::rename(written, fs::path(name).concat(".request"), error);
    if (error)
        return std::nullopt;

    // The runner takes one request at a time: the wait allows for others before this one.
    fs::path answer = fs::path(name).concat(".answer");
    auto deadline = std::chrono::steady_clock::now() + limit + std::chrono::seconds(30);
    while (!fs::exists(answer) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string code = Read(answer);
    fs::remove(answer, error);
    int exitCode = 0;
    auto [end, failed] = std::from_chars(code.data(), code.data() + code.size(), exitCode);
    if (code.empty() || failed != std::errc() || end != code.data() + code.size())
        return std::nullopt;
    return exitCode;
}
