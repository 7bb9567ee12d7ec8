// Extracts a generated package of about 1,000 members and 100 MB (text and incompressible
// data) with the updater's reader and with unzip and bsdtar, each in a process of its own
// and into a fresh folder, and prints the median times, the ratio to unzip and the peak
// memory of each.
//
//   bench_zip [runs]           (5 runs by default)

#include "bench/Median.h"
#include "bench/SampleFiles.h"
#include "platform/SpecialFolder.h"
#include "update/install/ZipExtractionClass.h"

#include "install/RecordingListener.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

namespace fs = std::filesystem;

// The reader's side of a run: every member is moved from its "_temp" file to its own name,
// the cheapest installation there is.
int ExtractWithReader(const std::string& archive, const std::string& folder)
{
    RecordingListener listener;
    ZipExtractionClass reader(listener, [](const std::string& FolderPath, const std::string& name, ZipExtractionClass&) {
        std::string target = FolderPath + "/" + name;
        fs::rename(target + "_temp", target);
    });
    bool extracted = reader.OpenZip(archive) && reader.Extract(folder, true, true);
    for (const auto& [number, Description] : listener.errors)
        std::fprintf(stderr, "ZipError %d: %s\n", number, Description.c_str());
    return extracted && listener.errors.empty() ? 0 : 1;
}

struct Extractor {
    const char* label;
    std::vector<std::string> command; // "ARCHIVE" and "FOLDER" stand for this run's paths
    std::vector<double> seconds;
    long peakKilobytes = 0;
};

// Number of files and their bytes, to see that every extractor wrote the same package.
std::pair<long, long long> Tally(const fs::path& folder)
{
    std::pair<long, long long> tally{0, 0};
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) {
            ++tally.first;
            tally.second += static_cast<long long>(entry.file_size());
        }
    return tally;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--extract")
        return ExtractWithReader(argv[2], argv[3]);
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    TempFolder folder;
    // 25 folders of 40 members, three in five of them text; about 100 MB in all.
    long long bytes = WriteSampleFiles(folder / "source", {.count = 1000, .baseBytes = 60 * 1024,
                                                           .spreadBytes = 80 * 1024, .seed = 2026, .textOfFive = 3});
    fs::path archive = folder / "package.zip";
    if (RunProgram({"zip", "-q", "-r", archive.string(), "."}, {.folder = folder / "source"}).exitCode != 0) {
        std::fputs("bench_zip: zip failed\n", stderr);
        return 1;
    }
    fs::remove_all(folder / "source");
    std::printf("package: 1000 members, %.1f MB of files, %.1f MB archive; %d runs\n", bytes / 1e6,
                static_cast<double>(fs::file_size(archive)) / 1e6, runs);

    std::string self = ProgramPath().string();
    std::vector<Extractor> extractors{
        {"ZipExtractionClass", {self, "--extract", "ARCHIVE", "FOLDER"}, {}, 0},
        {"unzip -o -q", {"unzip", "-o", "-q", "ARCHIVE", "-d", "FOLDER"}, {}, 0},
        {"bsdtar -xf", {"bsdtar", "-xf", "ARCHIVE", "-C", "FOLDER"}, {}, 0},
    };
    for (int run = 0; run < runs; ++run) {
        for (auto& extractor : extractors) {
            fs::path target = folder / "out";
            fs::create_directory(target);
            std::vector<std::string> command = extractor.command;
            for (auto& argument : command)
                argument = argument == "ARCHIVE" ? archive.string() : argument == "FOLDER" ? target.string() : argument;
            auto start = std::chrono::steady_clock::now();
            ChildEnd result = RunProgram(command, {.folder = folder.Path()});
            extractor.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            extractor.peakKilobytes = std::max(extractor.peakKilobytes, result.peakKilobytes);
            auto [files, written] = Tally(target);
            if (result.exitCode != 0 || files != 1000 || written != bytes) {
                std::fprintf(stderr, "bench_zip: %s failed (status %d, %ld files, %lld bytes)\n", extractor.label,
                             result.exitCode.value_or(-1), files, written);
                return 1;
            }
            fs::remove_all(target);
        }
    }

    double unzipMedian = Median(extractors[1].seconds);
    std::printf("%-20s %10s %14s %12s\n", "extractor", "median s", "ratio to unzip", "peak MB");
    for (const auto& extractor : extractors)
        std::printf("%-20s %10.3f %14.2f %12.1f\n", extractor.label, Median(extractor.seconds),
                    Median(extractor.seconds) / unzipMedian, extractor.peakKilobytes / 1024.0);
    return 0;
}
