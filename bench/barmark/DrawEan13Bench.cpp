// Times DrawEan13 in the two ways the export is called, each beside the bare kernel work any
// writer of that file pays for (the floor), with zint's EMF output for reference:
//
//   new names:  every symbol to a name not used before. Floor: the file created, written in
//               one call and closed.
//   same names: every symbol to one of 100 names that exist already, as a till draws into
//               the same picture file again and again. Floor: a temporary file created,
//               written in one call, closed and renamed over the old file.
//
// All of it is interleaved, one call of each at a time, in an order shuffled afresh for every
// symbol, so that every writer follows every other as often and meets the same disk and
// caches. The writers of a workload share its folder: on ext4 a folder of its own would put
// each writer in a block group of its own, whose cost differs more than the writers do.
// Prints the median time per symbol of each, DrawEan13 and zint over each floor, and the two
// halves of DrawEan13's work apart: its picture made in memory, and its replacement of an
// existing file with a picture made already (the floor's work and the old file's permission
// bits kept on the new one).
//
//   bench_barmark [folder] [count]     (default: a fresh folder under /tmp, 5000)
#include "barmark.h"
#include "barmark/EanRenderer.h"
#include "barmark/EmfSurface.h"
#include "platform/WholeFile.h"

#include <zint.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int SameNames = 100;
constexpr std::array<const char*, 3> Writers = {"barmark", "zint", "floor"};

double Median(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

bool ZintEan13(const std::string& code, const std::string& file)
{
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol)
        return false;
    symbol->symbology = BARCODE_EANX;
    std::snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
    int result = ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(code.c_str()),
        static_cast<int>(code.size()), 0);
    ZBarcode_Delete(symbol);
    return result < ZINT_ERROR;
}

bool CreateAndWrite(const std::string& bytes, const std::string& file)
{
    int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    bool written = write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return close(descriptor) == 0 && written;
}

bool ReplaceByRename(const std::string& bytes, const std::string& temporary, const std::string& file)
{
    return CreateAndWrite(bytes, temporary) && rename(temporary.c_str(), file.c_str()) == 0;
}

// The picture as the export makes it, in a buffer kept from call to call.
std::string PictureInMemory(const std::string& code, std::string buffer)
{
    std::u16string text(code.begin(), code.end());
    EmfSurface surface(std::move(buffer));
    surface.FillRectangle({0, 0, Ean13Width, EanHeight}, White);
    RenderEan13(surface, text, Ean13Width, EanHeight);
    return surface.Finish().value_or(std::string());
}

struct Workload {
    const char* name;
    std::vector<double> ours;
    std::vector<double> zint;
    std::vector<double> floor;
};

void PrintRow(const Workload& workload)
{
    double ours = Median(workload.ours);
    double zint = Median(workload.zint);
    double floor = Median(workload.floor);
    std::printf("%-12s %9.1f %9.1f %9.1f %17.2f %11.2f\n", workload.name, ours, zint, floor, ours / floor, zint / floor);
}

} // namespace

int main(int argc, char** argv)
{
    fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / ("bench-barmark-" + std::to_string(Clock::now().time_since_epoch().count()));
    int count = argc > 2 ? std::atoi(argv[2]) : 5000;
    if (count <= 0) {
        std::fprintf(stderr, "bench_barmark: the count must be a positive number\n");
        return 2;
    }
    fs::create_directories(folder / "new");
    fs::create_directories(folder / "same");
    auto file = [&](const char* writer, const char* workload, int number) {
        return (folder / workload / (std::string(writer) + "-" + std::to_string(number) + ".emf")).string();
    };
    auto code = [](int number) {
        char text[13];
        std::snprintf(text, sizeof text, "59%010d", number);
        return std::string(text);
    };
    const std::string sample = PictureInMemory(code(0), {});

    int failures = 0;
    for (int name = 0; name < SameNames; ++name) {
        failures += DrawEan13(code(name).c_str(), file("barmark", "same", name).c_str()) != 1;
        failures += !ZintEan13(code(name), file("zint", "same", name));
        failures += !CreateAndWrite(sample, file("floor", "same", name));
        failures += !CreateAndWrite(sample, file("kept", "same", name)) || !WriteFileUnflushed(file("kept", "same", name).c_str(), sample);
    }

    // The code and the names of one symbol, made before any of its calls is timed.
    struct Symbol {
        std::string code;
        std::array<std::string, Writers.size()> newFiles;
        std::array<std::string, Writers.size()> sameFiles;
        std::string temporary; // the floor's, beside its same file
        std::string keptFile;  // DrawEan13's replacement alone
    } current;
    Workload newNames{"new names", {}, {}, {}};
    Workload sameNames{"same names", {}, {}, {}};
    std::vector<double> inMemory;
    std::vector<double> replacement;
    std::string buffer;
    const std::array<std::pair<std::vector<double>*, std::function<bool()>>, 8> calls = {{
        {&newNames.ours, [&] { return DrawEan13(current.code.c_str(), current.newFiles[0].c_str()) == 1; }},
        {&newNames.zint, [&] { return ZintEan13(current.code, current.newFiles[1]); }},
        {&newNames.floor, [&] { return CreateAndWrite(sample, current.newFiles[2]); }},
        {&sameNames.ours, [&] { return DrawEan13(current.code.c_str(), current.sameFiles[0].c_str()) == 1; }},
        {&sameNames.zint, [&] { return ZintEan13(current.code, current.sameFiles[1]); }},
        {&sameNames.floor, [&] { return ReplaceByRename(sample, current.temporary, current.sameFiles[2]); }},
        {&inMemory, [&] {
             buffer = PictureInMemory(current.code, std::move(buffer));
             return !buffer.empty();
         }},
        {&replacement, [&] { return WriteFileUnflushed(current.keptFile.c_str(), sample); }},
    }};
    for (auto* samples : {&newNames.ours, &newNames.zint, &newNames.floor, &sameNames.ours, &sameNames.zint, &sameNames.floor, &inMemory, &replacement})
        samples->reserve(count);
    std::array<size_t, calls.size()> order;
    std::iota(order.begin(), order.end(), size_t{0});
    std::mt19937 shuffler(2026); // the same orders in every run
    for (int symbol = 0; symbol < count; ++symbol) {
        current.code = code(symbol);
        for (size_t writer = 0; writer < Writers.size(); ++writer) {
            current.newFiles[writer] = file(Writers[writer], "new", symbol);
            current.sameFiles[writer] = file(Writers[writer], "same", symbol % SameNames);
        }
        current.temporary = current.sameFiles[2] + ".tmp";
        current.keptFile = file("kept", "same", symbol % SameNames);
        std::shuffle(order.begin(), order.end(), shuffler);
        for (size_t k : order) {
            const auto& [samples, call] = calls[k];
            auto start = Clock::now();
            failures += !call();
            samples->push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }

    std::printf("symbols per writer and workload: %d (EAN-13 EMF files in %s)\n", count, folder.c_str());
    std::printf("median us per symbol  DrawEan13      zint     floor  DrawEan13 / floor  zint / floor\n");
    PrintRow(newNames);
    PrintRow(sameNames);
    std::printf("DrawEan13's picture in memory: %.2f us (%zu bytes)\n", Median(inMemory), sample.size());
    std::printf("DrawEan13's replacement of an existing file, permission bits kept: %.1f us (%.2f of its floor)\n",
        Median(replacement), Median(replacement) / Median(sameNames.floor));
    std::printf("goal: DrawEan13 / floor at most 1.25 in both workloads\n");
    if (argc <= 1)
        fs::remove_all(folder);
    if (failures) {
        std::fprintf(stderr, "bench_barmark: %d calls failed\n", failures);
        return 1;
    }
    return 0;
}
