// Serves a 200 MB file from a small sendfile server on 127.0.0.1 and fetches it with
// DownloadFile, the progress shown and the events pumped as the updater does, and with
// curl -s -o, in turns; then, from a first half already there, fetches the second half with
// DownloadPackage (Range and If-Range, the progress of the whole) and with curl -s -C - -o.
// Prints the median times and the ratios to curl.
//
//   bench_download [runs]      (7 runs by default)

#include "bench/Median.h"
#include "bench/SendfileServer.h"
#include "platform/EventPump.h"
#include "update/source/Download.h"
#include "update/source/PartialDownload.h"

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr long long FileBytes = 200LL * 1024 * 1024;
constexpr long long HalfBytes = FileBytes / 2;

void WriteContent(const fs::path& file)
{
    std::string block(1024 * 1024, '\0');
    for (size_t at = 0; at < block.size(); ++at)
        block[at] = static_cast<char>(at * 131 % 251);
    std::ofstream out(file, std::ios::binary);
    for (long long written = 0; written < FileBytes; written += static_cast<long long>(block.size()))
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

template <typename Step>
double Seconds(Step step)
{
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Whole(const fs::path& file)
{
    std::error_code error;
    return static_cast<long long>(fs::file_size(file, error)) == FileBytes && !error;
}

// The first half of the served file, as a dropped download left it.
void WriteFirstHalf(const fs::path& served, const fs::path& file)
{
    fs::copy_file(served, file, fs::copy_options::overwrite_existing);
    fs::resize_file(file, HalfBytes);
}

void PrintTable(const char* title, const std::vector<std::pair<const char*, std::vector<double>>>& rows, long long bytes)
{
    double curlMedian = Median(rows.back().second);
    std::printf("%s\n%-18s %10s %10s %14s\n", title, "fetcher", "median s", "MB/s", "ratio to curl");
    for (const auto& [label, seconds] : rows)
        std::printf("%-18s %10.3f %10.0f %14.2f\n", label, Median(seconds), bytes / 1048576.0 / Median(seconds),
                    Median(seconds) / curlMedian);
}

} // namespace

int main(int argc, char** argv)
{
    if (std::optional<int> serverExit = ServeWhenAsked(argc, argv))
        return *serverExit;
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    TempFolder folder;
    fs::path served = folder / "served" / "package.upd";
    fs::create_directories(served.parent_path());
    WriteContent(served);
    SendfileServer server(served.parent_path(), folder.Path());
    if (!server.Started()) {
        std::fputs("bench_download: the server did not start\n", stderr);
        return 1;
    }
    std::string url = server.Url("/package.upd");
    std::printf("file: %lld MB from %s; %d runs\n", FileBytes / (1024 * 1024), url.c_str(), runs);

    long long pumps = 0;
    long long shown = 0;
    std::string caption;
    SetEventPump([&pumps] { ++pumps; });
    auto showProgress = [&](int percent) {
        caption = "Update Ventaro [ Descarcare " + std::to_string(percent) + "% ]";
        ++shown;
    };

    std::vector<double> ours, theirs;
    fs::path target = folder / "downloaded.upd";
    for (int run = 0; run < runs; ++run) {
        DownloadResult result;
        ours.push_back(Seconds([&] { result = DownloadFile(url, target, {}, showProgress); }));
        if (!result.arrived || !Whole(target)) {
            std::fprintf(stderr, "bench_download: DownloadFile failed: %s\n", result.reason.c_str());
            return 1;
        }
        fs::remove(target);
        std::optional<int> status;
        theirs.push_back(Seconds([&] {
            status = RunProgram({"curl", "-s", "-o", target.string(), url}, {.errors = folder / "curl.err"}).exitCode;
        }));
        if (status != 0 || !Whole(target)) {
            std::fputs("bench_download: curl failed\n", stderr);
            return 1;
        }
        fs::remove(target);
    }
    long long wholePumps = pumps;
    long long wholeShown = shown;
    std::string wholeCaption = caption;

    std::vector<double> oursResumed, theirsResumed;
    std::string firstResumedCaption;
    for (int run = 0; run < runs; ++run) {
        WriteFirstHalf(served, PartialBodyFile(target));
        WritePartialDownload(target, {url, FileBytes, std::string(SendfileServerEtag), ""});
        caption.clear();
        auto showWhole = [&](int percent) {
            showProgress(percent);
            if (firstResumedCaption.empty())
                firstResumedCaption = caption;
        };
        DownloadResult result;
        oursResumed.push_back(Seconds([&] { result = DownloadPackage(url, target, {}, showWhole); }));
        if (!result.arrived || !Whole(target)) {
            std::fprintf(stderr, "bench_download: DownloadPackage failed: %s\n", result.reason.c_str());
            return 1;
        }
        fs::remove(target);
        WriteFirstHalf(served, target);
        std::optional<int> status;
        theirsResumed.push_back(Seconds([&] {
            status = RunProgram({"curl", "-s", "-C", "-", "-o", target.string(), url}, {.errors = folder / "curl.err"}).exitCode;
        }));
        if (status != 0 || !Whole(target)) {
            std::fputs("bench_download: curl -C - failed\n", stderr);
            return 1;
        }
        fs::remove(target);
    }
    SetEventPump({});

    PrintTable("whole file", {{"DownloadFile", ours}, {"curl -s -o", theirs}}, FileBytes);
    std::printf("per DownloadFile: %lld event pumps, %lld progress updates, last \"%s\"\n", wholePumps / runs,
                wholeShown / runs, wholeCaption.c_str());
    PrintTable("second half, resumed", {{"DownloadPackage", oursResumed}, {"curl -s -C - -o", theirsResumed}},
               FileBytes - HalfBytes);
    std::printf("resumed: first progress \"%s\", last \"%s\"\n", firstResumedCaption.c_str(), caption.c_str());
    return 0;
}
